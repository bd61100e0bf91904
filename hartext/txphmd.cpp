/*
 * Gets one array transfer ready before its values are moved. The phmd_request is only read, and
 * results go out through the references in phmd_shape. The order of steps matters: the request is
 * checked, the known sizes are settled into a shape, and only then does the path split into a
 * terminal read, a file read or a write. A file read puts the sizes of the statement in place of
 * the settled ones and compares them with the request. A write sends its comment lines first and
 * the statement last, so that the values can follow it directly.
 */
#include "hartext/txphmd.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "hartext/text_fields.h"
#include "hartext/text_format.h"
#include "hartext/txhmdf.h"
#include "hartext/zqchmd2.h"
#include "hartext/zqcxsz.h"

namespace {

using platform::ftext;
namespace tf = text_format;

constexpr std::string_view routine = "TXPHMD2";
constexpr std::size_t table_size = 15;
// Longest text line that write_statement hands on; each of its two possible lines is cut to this
// by itself.
constexpr std::size_t statement_room = 256;
constexpr std::size_t matrices_room = 128;

// Internal stops raised in this file carry the name TXPHMD2, also when the call came through
// txphmd. Callers return at once afterwards, since control can come back from the stop.
void internal_stop(std::string_view message, ftext& errmes)
{
    text_fields::stop_with(routine, message, termination::et_internal, errmes);
}

// The size text of the first n sizes, such as "4x3" (n below 0: up to the
// last size that is 0 or greater than 1).
std::string size_text(std::span<const std::int32_t> sizes, std::int32_t n, ftext& errmes)
{
    ftext text(matrices_room);
    std::int32_t acdim = n;
    std::int32_t length = 0;
    zqcxsz3(acdim, static_cast<std::int32_t>(table_size), sizes, text, length, errmes);
    return std::string(text.sub(1, static_cast<std::size_t>(length)));
}

// The shape of the known sizes.
void settle_shape(bool fixdim, std::span<const std::int32_t> orsz, std::span<std::int32_t> rqsz, std::int32_t& rqdim,
                  std::span<std::int32_t> rqmap)
{
    // Sizes start at 1 and map entries at 0, so entries past the shape stay neutral. For sizes
    // 4,1,3 without fixdim the result is rqsz 4,3, rqmap 1,3 and rqdim 2; with fixdim it is rqsz
    // 4,1,3, rqmap 1,2,3 and on to 15, and rqdim 3.
    std::fill_n(rqsz.begin(), table_size, 1);
    std::fill_n(rqmap.begin(), table_size, 0);
    rqdim = 0;
    for (std::size_t k = 0; k < table_size; ++k) {
        // A size of 0 counts as shown, so an empty array keeps its empty dimension instead of
        // looking like one with a value.
        const bool shown = orsz[k] == 0 || orsz[k] > 1;
        if (fixdim) {
            rqsz[k] = orsz[k];
            rqmap[k] = static_cast<std::int32_t>(k + 1);
            // The last shown dimension wins, so sizes of 1 between shown ones stay in the shape
            // and those at the end fall outside rqdim.
            if (shown) rqdim = static_cast<std::int32_t>(k + 1);
        } else if (shown) {
            rqsz[static_cast<std::size_t>(rqdim)] = orsz[k];
            rqmap[static_cast<std::size_t>(rqdim)] = static_cast<std::int32_t>(k + 1);
            rqdim += 1;
        }
    }
    // An array whose sizes are all 1 still has one dimension, of size 1. Without fixdim its rqmap
    // entry stays 0, as no given dimension stands behind it.
    rqdim = std::max(rqdim, 1);
}

// The product is kept in 64 bits because 32-bit sizes can multiply past their own range. Negative
// sizes count as 0, and n of 0 gives 1.
std::int64_t count_of(std::span<const std::int32_t> sizes, std::size_t n)
{
    std::int64_t count = 1;
    for (std::size_t k = 0; k < n; ++k) count *= std::max(sizes[k], 0);
    return count;
}

// Reads the statement from the file and checks the sizes found; false when
// they cannot be used.
bool read_statement(std::int32_t actun, std::string_view rqdtp, bool knowsz, ftext& dftopt,
                    std::span<const std::int32_t> orsz, std::span<std::int32_t> rqsz, std::int32_t& rqdim,
                    std::int32_t& lengthstringsonfile, bool& perfm, ftext& errmes)
{
    // The type goes in as the expected one, with knowtp true, so the statement is held to it.
    ftext dattp(1, rqdtp);
    ftext header(tf::header_name_length), lname(tf::long_name_length), csname(12);
    // One blank set name fills the table argument; with cfchk false no coefficient is checked
    // against it.
    const std::vector<ftext> dsstnm{ftext(12)};
    std::vector<std::int32_t> arg(table_size, 0);
    std::vector<ftext> arge(table_size, ftext(12));
    bool imeof = false, isok = false, hdfnd = false, lnfnd = false, cffnd = false;
    txhmdf(actun, true,
           {rqsz, rqdim, dattp, dftopt, imeof, isok, lengthstringsonfile, hdfnd, header, lnfnd, lname, cffnd, csname},
           {false, {dsstnm, 1, "MDSTNM"}, 1, {}}, arg, arge, errmes);
    // End of file before any word is no error for txhmdf, so the message must come from here.
    // After a refusal (isok false) txhmdf has already explained itself, and nothing is added.
    if (imeof && isok) {
        zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n There is no \"how much data\" information on the file."));
        return false;
    }
    if (!isok) return false;
    // Set before the early return, so a read with unknown sizes also leaves perfm defined.
    perfm = false;
    if (!knowsz) return true;
    bool szok = false;
    // From here rqsz and rqdim hold what the file gave; the expected sizes survive only in orsz.
    zqchmd(orsz, rqdim, rqsz, szok, perfm, errmes);
    if (!szok) return false;
    const auto n = static_cast<std::size_t>(rqdim);
    // The two sides may differ in rank: trailing sizes of 1 in orsz do not change the product.
    // Expected 4x3 against 4x3 found gives 12 on both sides, while 4x0 against 4 gives 0 and 4 and
    // is refused.
    if (count_of(orsz, table_size) == count_of(rqsz, n)) return true;
    // Shapes that agree once their sizes of 0 and 1 are left out can still
    // hold different numbers of values.
    zq_output::zq_to_out_2("t", 0, "\\\\n Expecting data of size ", size_text(orsz, -1, errmes) + " but found");
    zq_output::zq_to_out_3("t", 0, "     data of size ", size_text(rqsz, rqdim, errmes), " on the file.");
    return false;
}

// The comment line that tells how many entries a line holds.
void entries_line(std::int32_t actun, std::string_view order, bool solnfl, char mxch, ftext& errmes)
{
    const std::string most(1, mxch);
    std::string text;
    // Orders other than col and row leave the text empty, and then no line is written.
    if (order == tf::order_col)
        text = solnfl ? " ! Solutions in rows, each column is a different component (max of " + most + "/line),"
                      : " ! (Entries are written one \"column\" at a time - maximum of " + most + " per line.)";
    else if (order == tf::order_row)
        text = solnfl ? " ! Solutions in columns (max of " + most + "/line) - each row is a different component"
                      : " ! (Entries are written one \"row\" at a time - maximum of " + most + " per line.)";
    if (!text.empty()) text_fields::write_u(routine, actun, text, true, false, errmes);
}

// The "how much data" statement of a write.
void write_statement(std::int32_t actun, std::string_view rqdtp, std::string_view order, std::string_view datsep,
                     std::span<const std::int32_t> rqsz, std::int32_t rqdim, std::int32_t lengthstrings, bool wrhdln,
                     std::string_view wrhead, std::string_view wrlnm, ftext& errmes)
{
    const bool spreadsheet = order == tf::order_sso;
    // Only the first character of datsep is used, and only for sso; otherwise the sizes are parted
    // by blanks.
    const char separator = spreadsheet && !datsep.empty() ? datsep[0] : ' ';
    std::string text(1, ' ');
    // The separator also follows the last size: sizes 2 and 3 of a real array in row order begin
    // the line as " 2 3  real ".
    for (std::int32_t k = 0; k < rqdim; ++k) text += std::to_string(rqsz[static_cast<std::size_t>(k)]) + separator;
    text += ' ';
    if (rqdtp == "r") text += "real ";
    else if (rqdtp == "i") text += "integer ";
    else text += "strings length " + std::to_string(lengthstrings) + " ";
    if (spreadsheet) text += tf::kw_spreadsheet;
    else if (order == tf::order_col || order == tf::order_row) {
        // With one dimension, row and column order list the values alike, so no order word is
        // needed.
        if (rqdim > 1) text += tf::keyword_of_order(order);
    } else {
        return internal_stop("E-Unexpected DFTOPT", errmes);
    }
    // With names the statement takes two lines, broken after the word longname; the quoted long
    // name then opens the second line, which also carries the end word.
    if (wrhdln) {
        text += " header \"" + text_fields::trimmed_at_least_one(wrhead) + "\" longname";
        text.resize(std::min(text.size(), statement_room));
        text_fields::write_u(routine, actun, text, true, false, errmes);
        text = " \"" + text_fields::trimmed_at_least_one(wrlnm) + "\" ";
    }
    text += tf::end_word;
    text.resize(std::min(text.size(), statement_room));
    text_fields::write_u(routine, actun, text, false, rqdtp != "c", errmes);
}

}  // namespace

// Checks the request, settles the shape and then takes one of three paths: terminal read, file
// read or write. The helpers rely on the checks made here, such as tables of at least 15 entries
// and a type of r, i or c, so these must stay ahead of them.
void txphmd2(const phmd_request& rq, ftext& dftopt, const phmd_shape& shape, std::int32_t& lengthstringsonfile,
             ftext& errmes)
{
    const auto& [acttp, actun, rqdtp, knowsz, fixdim, datsep, solnfl, wras, orsz, usesei, wrhdln, wrhead, wrlnm] = rq;
    const auto& [isrd, iswr, isterm, rqsz, rqdim, rqmap, perfm, doneok] = shape;
    const zq_callinfo::scope trace(routine);
    doneok = true;
    const std::string_view act = ftext::trim_right(acttp);
    if (act != "r" && act != "w") return internal_stop("E-Unexpected ACTTP", errmes);
    isrd = act == "r";
    iswr = !isrd;
    // For a read the length is a result and starts at 0; for a write it is the caller's input and
    // goes into the statement of character data.
    if (isrd) lengthstringsonfile = 0;
    isterm = actun == 0;
    const std::string_view type = ftext::trim_right(rqdtp);
    if (type != "r" && type != "i" && type != "c") return internal_stop("E-Unexpected RQDTP", errmes);
    // Unknown sizes are possible only when reading from a file, since nothing else can supply
    // them.
    if (!knowsz && (iswr || isterm)) return internal_stop("E-Unexpected KNOWSZ", errmes);
    if (orsz.size() < table_size || rqsz.size() < table_size || rqmap.size() < table_size)
        return internal_stop("E-Size tables shorter than 15", errmes);
    // With unknown sizes rqsz and rqdim are first filled by the statement, and rqmap is not
    // touched.
    if (knowsz) settle_shape(fixdim, orsz, rqsz, rqdim, rqmap);
    if (isrd && isterm) {
        zq_output::zq_to_out_2("t", 0, "\\\\n Expecting input of an array of size ", size_text(rqsz, rqdim, errmes));
        return;
    }
    if (iswr && wras)
        text_fields::write_u(routine, actun, " ! Showing this as an array of size " + size_text(rqsz, rqdim, errmes),
                             true, false, errmes);
    if (isrd) {
        doneok = read_statement(actun, type, knowsz, dftopt, orsz, rqsz, rqdim, lengthstringsonfile, perfm, errmes);
        return;
    }
    const std::string order(ftext::trim_right(dftopt.full().substr(0, 3)));
    // Character data and arrays of one dimension get no such line. The limit is 4 for reals with
    // label lines, otherwise 5.
    if (type != "c" && rqdim >= 2) entries_line(actun, order, solnfl, usesei && type == "r" ? '4' : '5', errmes);
    const bool sse = order == tf::order_sse;
    // In sse order with labels the preparation ends here, with neither a matrix count nor a
    // statement.
    if (sse && usesei) return;
    // The first two dimensions form a matrix and the others count the matrices: a shape of 4x3x2x5
    // is announced as 10 matrices of size 4x3.
    if ((order == tf::order_sso || sse) && rqdim > 2 && !solnfl) {
        std::string text = "! (The next array is shown as " + std::to_string(count_of(rqsz.subspan(2), static_cast<std::size_t>(rqdim - 2))) +
                           " matrices - each of size " + size_text(rqsz, 2, errmes) + ".)";
        text.resize(std::min(text.size(), matrices_room));
        text_fields::write_u(routine, actun, text, true, false, errmes);
    }
    // An sse write carries comment lines only, never a statement.
    if (sse) return;
    write_statement(actun, type, order, datsep, rqsz, rqdim, lengthstringsonfile, wrhdln, wrhead, wrlnm, errmes);
}

// A write through this entry passes a string length of 0, and the length found by a read is
// dropped.
void txphmd(const phmd_request& rq, ftext& dftopt, const phmd_shape& shape, ftext& errmes)
{
    const zq_callinfo::scope trace("TXPHMD");
    std::int32_t lengthstrings = 0;
    txphmd2(rq, dftopt, shape, lengthstrings, errmes);
}
