/*
 * Initialises, copies, prints and measures the records that describe a header's coefficient, its
 * sets and its element labels, and turns such a record into text like c1(SETA,SETB). Argument
 * loops are bounded by arg_count, or by the full array size when a record of unknown dimension is
 * dumped. The size tests compare 8-byte sizes with a limit that max_int fetches from the library
 * as text. Initialising and copying keep totalsizestel equal to the length of stel, and the
 * element size test relies on that number alone.
 */
#include "har/ha_info_records.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_conversion.h"
#include "core/zq_output.h"
#include "files/zq_constants.h"

namespace zqbas1_procedures {

namespace {

// Keeps a stored count within the fixed arrays: -1 for an unknown count gives 0 and 20 would give
// 15, so an index below the result is in range.
std::size_t arg_count(std::int32_t n)
{
    return static_cast<std::size_t>(std::clamp<std::int32_t>(n, 0, max_ha_args));
}

// The largest 4-byte integer as the library's constants give it.
std::int64_t max_int(std::string_view caller, platform::ftext& errmes)
{
    platform::ftext text(20);
    std::int32_t length = 0;
    zqbnfc("max int", text, length, errmes);
    bool isint = false;
    std::int32_t value = -1;
    zqctip(text.trimmed(), isint, value, errmes);
    if (!isint) {
        termination::error_stop(caller, "E-Expect integer from max int call", termination::et_internal);
        // Should error_stop return, the caller still gets a usable limit.
        return std::numeric_limits<std::int32_t>::max();
    }
    return value;
}

// Drops trailing blanks, but an all-blank text keeps its first one. Only an empty text gives an
// empty result, so workoutcoeffplusargsasstring can take empty as the sign of a stop.
std::string trimmed_at_least_one(std::string_view text)
{
    const std::string_view t = platform::ftext::trim_right(text);
    return t.empty() ? std::string(text.substr(0, 1)) : std::string(t);
}

// The text of argument i (0-based); ne counts the arguments fixed to an
// element so far. Empty after a stop.
std::string argument_text(const tphasetandeltinfo& r, std::size_t i, std::size_t& ne)
{
    const char status = r.argstatus[i];
    std::string text;
    if (status == 'k' || status == 'u') {
        text = std::string(r.setnames[i].full());
    } else if (status == 'e') {
        // Element names are packed: a slot belongs to the next argument of status 'e', not to the
        // argument's own position. With statuses k, e, e the third argument (i = 2) takes slot 1.
        // The minimum holds the index on the last slot.
        const std::size_t k = std::min(ne++, r.argeltnames.size() - 1);
        text = "\"" + trimmed_at_least_one(r.argeltnames[k].full()) + "\":" + std::string(r.setnames[i].full());
    } else {
        termination::error_stop("WorkOutCoeffPlusArgsAsString", "E-Unexpected ArgStatus: " + std::string(1, status),
                                termination::et_internal);
        return {};
    }
    if (text.size() > 128) text.resize(128);
    return trimmed_at_least_one(text);
}

void out_line(const std::string& text) { zq_output::zq_to_out_1("t", 0, m_str::str(text)); }

// Unlike trimmed_at_least_one, this shows a blank text as a bare pair of quotes.
std::string quoted(std::string_view text) { return "\"" + std::string(platform::ftext::trim_right(text)) + "\""; }

void dump_argument(const tphasetandeltinfo& r, std::size_t i)
{
    const std::string n = std::to_string(i + 1);
    out_line("SetNames(" + n + ")=" + quoted(r.setnames[i].full()));
    out_line("ArgStatus(" + n + ")=\"" + std::string(1, r.argstatus[i]) + "\"");
    out_line("ArgElNo(" + n + ")=" + std::to_string(static_cast<std::int32_t>(r.argelno[i])));
    out_line("ArgELAD(" + n + ")=" + std::to_string(static_cast<std::int32_t>(r.argelad[i])) + " [I4]");
    // Shows the slot as stored; as slots are filled in the order of the 'e' arguments, it need not
    // be the label of the argument with this number.
    out_line("ArgEltNames(" + n + ")=" + quoted(r.argeltnames[i].full()));
}

}  // namespace

void inithasetandeltinfo(tphasetandeltinfo& r, platform::ftext& /*errmes*/)
{
    r.coeffdimknown = false;
    // -1 marks a count not yet known: arg_count turns it into 0, and the element dump prints no
    // names for it.
    r.coeffdim = -1;
    r.csname.blank();
    r.setinfoknown = false;
    for (auto& s : r.setnames) s.blank();
    r.argstatus.fill(' ');
    r.argelad.fill(0);
    r.numsetargwitheltshere = -1;
    r.argelno.fill(0);
    r.numargwhichareelements = -1;
    for (auto& s : r.argeltnames) s.blank();
    r.totalsizestel = r.stel ? static_cast<std::int64_t>(r.stel->size()) : 0;
    r.numstringsinstel = -1;
    r.lenstringsinstel = -1;
    r.coeffplusargsasstring.blank();
}

// With copystel set, o and n must be different records, because n.stel is emptied before o.stel is
// read.
void copyhasetandeltinfo(const tphasetandeltinfo& o, bool copystel, tphasetandeltinfo& n, platform::ftext& errmes)
{
    n.coeffdimknown = o.coeffdimknown;
    n.coeffdim = o.coeffdim;
    n.csname = o.csname;
    n.setinfoknown = o.setinfoknown;
    n.setnames = o.setnames;
    n.argstatus = o.argstatus;
    n.argelad = o.argelad;
    n.numsetargwitheltshere = o.numsetargwitheltshere;
    n.argelno = o.argelno;
    n.numargwhichareelements = o.numargwhichareelements;
    n.argeltnames = o.argeltnames;
    n.numstringsinstel = o.numstringsinstel;
    n.lenstringsinstel = o.lenstringsinstel;
    n.coeffplusargsasstring = o.coeffplusargsasstring;
    // Without copystel the target keeps its own list, so the size is measured from that list and
    // not taken from o.
    n.totalsizestel = n.stel ? static_cast<std::int64_t>(n.stel->size()) : 0;
    if (!copystel) return;
    // The old list goes first, with its size set to 0, so the two still agree when o has no list
    // or the allocation fails.
    n.stel.reset();
    n.totalsizestel = 0;
    if (!o.stel) return;
    try {
        n.stel.emplace(o.stel->begin(), o.stel->end());
    } catch (const std::bad_alloc&) {
        termination::error_stop("CopyHASetAndEltInfo", errmes.full(), termination::et_allocate, 1);
        return;
    }
    n.totalsizestel = static_cast<std::int64_t>(n.stel->size());
}

// Builds the text left to right, p being the last column written. For c1 with sets SETA and SETB,
// p runs 2, 3 after the parenthesis, 7, 8 after the comma, 12 and 13.
void workoutcoeffplusargsasstring(const tphasetandeltinfo& r, platform::ftext& out, platform::ftext& /*errmes*/)
{
    out.blank();
    if (!r.coeffdimknown || !r.setinfoknown) return;
    const std::size_t width = out.len();
    out.set_sub(1, r.csname.full().substr(0, std::min(width, r.csname.len())));
    // A blank name still takes one column, so the parenthesis then lands in column 2.
    std::size_t p = std::max<std::size_t>(r.csname.len_trim(), 1);
    // Puts text at p + 1 and moves p to its end; false once p reaches the width.
    auto put = [&](std::string_view text) {
        out.set_sub(p + 1, text);
        p += text.size();
        return p < width;
    };
    std::size_t ne = 0;
    const std::size_t n = arg_count(r.coeffdim);
    for (std::size_t i = 0; i < n; ++i) {
        // Written only before a first argument: a coefficient of dimension 0 stays a bare name.
        if (i == 0 && !put("(")) return;
        const std::string text = argument_text(r, i, ne);
        // A stop in argument_text or a full width ends the work here, and what was written so far
        // stays in out.
        if (text.empty() || !put(text)) return;
        if (!put(i + 1 == n ? ")" : ",")) return;
    }
}

bool hasizebiggerthani4(const tphabasicinfo& b, platform::ftext& errmes)
{
    const std::int64_t limit = max_int("HASizeBiggerThanI4", errmes);
    const std::size_t n = arg_count(b.numdims);
    for (std::size_t i = 0; i < n; ++i)
        if (b.sizearrayi8[i] > limit) return true;
    // The total needs its own test: 50000 x 50000 has small dimensions but 2500000000 elements,
    // above a limit of 2147483647.
    return b.totalarraysizei8 > limit;
}

bool haeltsizebiggerthani4(const tphasetandeltinfo& r, platform::ftext& errmes)
{
    return r.totalsizestel > max_int("HAEltSizeBiggerThanI4", errmes);
}

void dumphaseteltinfo(std::string_view startmessage, const tphasetandeltinfo& r, platform::ftext& errmes)
{
    out_line("\\\\n " + std::string(platform::ftext::trim_right(startmessage)) + ":");
    out_line("ThisHASetAndEltInfo%CoeffDimKnown" + std::string(m_str::str_from_bool(r.coeffdimknown).view()));
    // With the dimension unknown, every slot is shown, since no count says which ones are in use.
    const std::size_t n = r.coeffdimknown ? arg_count(r.coeffdim) : static_cast<std::size_t>(max_ha_args);
    for (std::size_t i = 0; i < n; ++i) dump_argument(r, i);
    const std::vector<char> none;
    // An absent list is passed on as an empty one, which is fine as long as the counts claim no
    // characters.
    const std::vector<char>& stel = r.stel ? *r.stel : none;
    dumphaseteltinfostel(r.numstringsinstel, r.lenstringsinstel, stel, errmes);
    out_line("End of: " + std::string(startmessage) + "\\\\n");
}

void dumphaseteltinfostel(std::int64_t numstrings, std::int32_t lenstrings, std::span<const char> stel,
                          platform::ftext& /*errmes*/)
{
    const auto len = static_cast<std::size_t>(std::max(lenstrings, 0));
    for (std::int64_t i = 1; i <= numstrings; ++i) {
        const std::size_t at = static_cast<std::size_t>(i - 1) * len;
        // Checked before the view is made, so no name reaches past the list. With length 12, name
        // 3 starts at offset 24 and needs 36 characters.
        if (at + len > stel.size()) {
            termination::error_stop("DumpHASetEltInfoStel", "E-Element list shorter than its count",
                                    termination::et_internal);
            return;
        }
        const std::string_view name(stel.data() + at, len);
        out_line("STEL(" + std::to_string(i) + ")=" + quoted(name));
    }
}

}  // namespace zqbas1_procedures
