/*
 * Reads the requested solution columns into allsol and packs them so that only the kept components
 * remain, one column directly after another. Individual columns come first, then subtotal or
 * levels columns, then the cumulative totals. Each full column is placed at or beyond the shared
 * write position, and compact squeezes it down to that position and advances it. The flags compact
 * uses are those of the latest keep_flags call, so that call must precede the columns it
 * describes. Counts from the file are compared with the caller's expected totals along the way.
 */
#include "solution/rdssl4.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/zq_checks.h"
#include "files/zq_close.h"
#include "har/har_classic_get.h"
#include "har/seq_records.h"
#include "solution/bounds.h"
#include "solution/eqptr.h"
#include "solution/posvc.h"
#include "solution/qrbdes.h"
#include "solution/rptrd.h"
#include "solution/sbset.h"
#include "solution/sl4_headers.h"
#include "solution/sl4_records.h"
#include "solution/ssltc.h"
#include "solution/zqpcflv.h"

namespace {

constexpr std::string_view name = "RDSSL4";
constexpr std::string_view cum_name = "GetCumResults";

using termination::et_internal;
using termination::et_message;

[[noreturn]] void internal(std::string_view message) { sl4_headers::stop(name, message, et_internal); }
[[noreturn]] void out_of_range(std::string_view header)
{
    sl4_headers::stop(name, "E-Count out of range in header \"" + std::string(header) + "\"", et_message);
}

// A component list of the caller's.
struct clist {
    // One count per variable, but list has entries only for variables that are partly present.
    // With sizes 3 and 4 and counts 3 and 2, the first variable is whole and adds nothing, so
    // total is 2 and both entries belong to the second.
    std::span<const std::int32_t> count;
    std::int32_t total;
    std::span<const std::int32_t> list;
};

// What every part of the reading shares.
struct reading {
    std::int32_t unit;
    std::string form;
    std::string_view readtype;
    std::int32_t nvar;
    std::span<const std::int32_t> vectle;
    std::int32_t mmlist;
    std::int32_t mmsol;
    std::string_view name8;
    std::span<float> allsol;
    // Counted from 1, hence the "w - 1" wherever a pointer or subspan is formed. It is 64 bits
    // wide so that the end of a column can be computed before it is compared with mmsol.
    std::int64_t w = 1;  // next position written in allsol
    std::span<std::int32_t> endkee;
    std::int32_t mmendg;
    std::span<std::int32_t> work;
    std::int32_t mmlvec;
    platform::ftext& errmes;
    bool all_kept = false;  // every flag of the last keep_flags is 1
};

// The keep flags of the big list's components for the sub list; returns the
// number of flags.
std::int32_t keep_flags(reading& r, const clist& big, const clist& sub, std::int32_t& ones)
{
    // The flags go into endkee and replace those of the previous call. There is one flag per
    // component of the big list, and ones is how many of them are also in the sub list. Equal
    // numbers mean nothing is dropped, which lets compact move a column in one piece.
    std::int32_t flags = 0;
    sbset(r.nvar, r.vectle, {big.count, big.total, big.list}, r.mmlist, {sub.count, sub.total, sub.list},
          {r.endkee, r.mmendg, "MAXFUN"}, flags, ones, {r.work, r.mmlvec, "DMWORK"}, r.errmes);
    r.all_kept = ones == flags;
    return flags;
}

// Room in allsol for n values from the write position.
void check_room(reading& r, std::int64_t n) { bounds::room(r.w + n - 1, r.mmsol, r.name8, r.errmes); }

// Keeps, in order, those of the n values of the column at position from
// (at or after the write position) whose flag is 1, at the write position,
// and moves the write position past them. The flags are those of the last
// keep_flags, which counted n of them.
void compact(reading& r, std::int64_t from, std::int32_t n, std::int32_t expected, std::string_view code)
{
    float* const to = r.allsol.data() + (r.w - 1);
    const float* const column = r.allsol.data() + (from - 1);
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    std::int32_t kept = 0;
    if (r.all_kept) {
        // memmove because the two ranges may overlap: ten values at position 11 moved to position
        // 5 fill 5 to 14, while the source is 11 to 20.
        if (column != to) std::memmove(to, column, count * sizeof(float));
        kept = n;
    } else {
        // Each value moves to a place at or before its own: one forward pass.
        const auto flags = r.endkee.first(count);
        // With flags 1, 0, 1, 1 the values a, b, c, d become a, c, d. kept does not exceed i, so a
        // store cannot overwrite a value that is still to be examined.
        for (std::size_t i = 0; i < count; ++i)
            if (flags[i] == 1) to[kept++] = column[i];
    }
    // Checked before the write position moves, so a column that kept the wrong number of values
    // does not shift the ones after it.
    tsteqi(kept, expected, code, r.errmes);
    r.w += kept;
}

// The column of n values at the write position compacted.
void compact(reading& r, std::int32_t n, std::int32_t expected, std::string_view code)
{
    compact(r, r.w, n, expected, code);
}

// Where a header array of size values is read: straight into allsol from
// the write position when it has rows and all of it fits there (at is then
// that position), else into held (at is 0).
std::span<float> array_room(const reading& r, std::int64_t size, bool has_rows, std::vector<float>& held,
                            std::int64_t& at)
{
    // With mmsol 100 and w 41, 60 values end exactly at 100 and go straight in; 61 go to held.
    // Callers round zero rows up to one, and has_rows keeps that padding out of allsol.
    at = has_rows && r.w + size - 1 <= r.mmsol ? r.w : 0;
    if (at > 0) {
        held.clear();
        return r.allsol.subspan(static_cast<std::size_t>(at - 1), static_cast<std::size_t>(size));
    }
    held.assign(static_cast<std::size_t>(size), 0.0F);
    return held;
}

// ---- individual columns --------------------------------------------------

struct individual_layout {
    // Taken from "INC1": the columns on file, the columns stored in one hhhI array, and the values
    // in one column.
    std::int32_t nind = 0;
    std::int32_t nper = 1;
    std::int32_t rows = 0;
    // The current hhhI array when it holds several columns: read straight
    // into allsol from block_at when there is room for all of it, else held
    // in block.
    std::vector<float> block;
    // Columns of the array stay here until their turn. Compacting an earlier column cannot reach a
    // later one, as it keeps at most its own length: with 4 rows, 2 kept and the array at 1,
    // column 3 starts at 9 while the write position is only 5.
    std::int64_t block_at = 0;
};

individual_layout read_individual_layout(reading& r, std::int32_t tindre, std::int32_t tiexke)
{
    individual_layout l;
    std::vector<std::int32_t> inc1(3);
    sl4_headers::read_ha_column(name, r.unit, "INC1", 3, inc1, 3);
    l.nind = inc1[0];
    l.nper = inc1[1];
    l.rows = inc1[2];
    // nper divides the column number later on, so zero must be ruled out here; negative sizes
    // would upset the array dimensions.
    if (l.nper < 1 || l.nind < 0 || l.rows < 0) out_of_range("INC1");
    if (l.rows != tindre) internal("E-TIndivEndRet problem");
    if (tiexke != l.nind) internal("E-Individual columns kept differ from the file's");
    // INC2 is read for its shape only: its values are not used.
    sl4_records::expect_matrix(name, r.unit, "INC2", 2, l.nind);
    // With no columns the shape of "INC2" has still been checked, but there is nothing to read.
    if (l.nind == 0) return l;
    std::vector<std::int32_t> inc2(2 * static_cast<std::size_t>(l.nind));
    platform::ftext lname(70);
    getimc(r.unit, "INC2", inc2, 2, l.nind, 2, l.nind, lname, r.errmes);
    sl4_headers::stop_on_error(name, r.errmes);
    return l;
}

// Column s (1-based, in file order) of the "ha" individual columns into
// allsol; returns the position in allsol where it stands.
std::int64_t read_ha_individual(reading& r, individual_layout& l, std::int32_t s)
{
    if (s > l.nind) internal("E-Individual columns kept differ from the file's");
    // Column 23 with ten per array gives h = 22 / 10 + 1 = 3 and c = 22 % 10 + 1 = 3, the third
    // column of the third array.
    const std::int64_t h = (s - 1) / l.nper + 1;
    const std::int32_t c = (s - 1) % l.nper + 1;
    platform::ftext lname(70);
    std::int32_t nr = 0;
    std::int32_t nc = 0;
    // With one column per array no block is needed: the column is read directly at the write
    // position.
    if (l.nper == 1) {
        const std::string header = sl4_records::numbered_header(h, 'I', name, "E-IndivSolHeaderNumber is out of range");
        sl4_records::expect_matrix(name, r.unit, header, l.rows, 1);
        getrvn(r.unit, header, r.allsol, r.mmsol, static_cast<std::int32_t>(r.w), nr, nc, lname, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
        if (nr != l.rows || nc != 1) internal("E-NRCRead problem - indiv sol case");
        return r.w;
    }
    const std::int32_t rdim = std::max(l.rows, 1);
    // The array is read when its first column is asked for and serves the following ones, so
    // columns have to be requested in file order without gaps.
    if (c == 1) {
        const std::string header = sl4_records::numbered_header(h, 'I', name, "E-IndivSolHeaderNumber is out of range");
        // The last array may be narrower: 23 columns at ten per array leave 23 - 20 = 3 for the
        // third.
        const auto cols = static_cast<std::int32_t>(h * l.nper > l.nind ? l.nind - (h - 1) * l.nper : l.nper);
        sl4_records::expect_matrix(name, r.unit, header, l.rows, cols);
        const std::span<float> into = array_room(r, std::int64_t{rdim} * cols, l.rows > 0, l.block, l.block_at);
        getrmc(r.unit, header, into, rdim, cols, l.rows, cols, lname, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
    }
    const std::int64_t offset = std::int64_t{c - 1} * rdim;
    // The column is already in allsol, possibly beyond the write position, so only its place is
    // returned. Otherwise it is copied out of the held block to the write position, for which the
    // caller has checked the room.
    if (l.block_at > 0) return l.block_at + offset;
    std::copy_n(l.block.begin() + offset, l.rows, r.allsol.begin() + (r.w - 1));
    return r.w;
}

void read_individual(reading& r, const clist& ondisk, const clist& kept_exog, const clist& kept_endog,
                     std::int32_t tiexke, std::int32_t tindke, std::int32_t tindre)
{
    std::int32_t ones = 0;
    // There must be one flag per value of a column, since the same flags are applied to all
    // individual columns below.
    tsteqi(keep_flags(r, ondisk, kept_endog, ones), tindre, "E 4 250", r.errmes);
    individual_layout layout;
    if (r.form == "4b") {
        posfil(r.unit, "INDS", zqbas1_variables::tfilpb, r.errmes);
        tsteqi(sl4_headers::read_4b_count_record(name, r.unit, "INDS"), tindre, "E 2 300", r.errmes);
    } else if (r.form == "ha") {
        layout = read_individual_layout(r, tindre, tiexke);
    }
    // columns counts the columns taken so far; skip is how many entries of the kept exogenous list
    // belong to variables already passed.
    std::int32_t columns = 0;
    std::int32_t skip = 0;
    for (std::size_t v = 0; v < static_cast<std::size_t>(r.nvar); ++v) {
        const std::int32_t n = kept_exog.count[v];
        if (n <= 0) continue;
        const bool whole = n == r.vectle[v];
        for (std::int32_t k = 1; k <= n; ++k) {
            // Only a partly kept variable reads the list, so only then must the entry lie within
            // both the stated total and the span behind it.
            if (!whole) {
                bounds::le(std::int64_t{skip} + k, kept_exog.total, "E 4 340", r.errmes);
                bounds::le(std::int64_t{skip} + k, bounds::size_of(kept_exog.list), "E 1 110", r.errmes);
            }
            const std::int32_t comp = whole ? k : kept_exog.list[static_cast<std::size_t>(skip + k - 1)];
            check_room(r, tindre);
            if (r.form == "4b") {
                // On "4b" a column is looked up by variable and component, so a selection of the
                // shocks can be read. The "ha" branch ignores comp and takes the columns in
                // sequence, which is why the layout insists that all columns on file are kept.
                posvc(sl4_file::with_form(r.unit, r.form), static_cast<std::int32_t>(v + 1), comp,
                      sl4_records::blank_prefix, zqbas1_variables::tfilpb, r.errmes);
                std::int32_t nread = 0;
                r1r1bd(r.unit, r.mmsol, r.name8, r.allsol, static_cast<std::int32_t>(r.w), nread,
                       sl4_records::blank_prefix, zqbas1_variables::tfilpb, r.errmes);
                tsteqi(nread, tindre, "E 4 310", r.errmes);
                compact(r, tindre, tindke, "E 4 320");
            } else {
                // The returned position can be ahead of the write position, so compact is told
                // where the column stands.
                compact(r, read_ha_individual(r, layout, columns + 1), tindre, tindke, "E 4 320");
            }
            ++columns;
        }
        if (!whole) skip += n;
    }
    // Both cursors must end exactly at the caller's totals; a leftover would mean that counts and
    // list disagree.
    tsteqi(columns, tiexke, "E 4 330", r.errmes);
    tsteqi(skip, kept_exog.total, "E 4 340", r.errmes);
}

// ---- subtotal and levels columns -------------------------------------------

struct subtotal_out {
    // For subtotals, sbtcom, sbtlis and tsubli describe the column in hand and are overwritten by
    // the next one. What lasts for each column is its part of sbtset, so that has to be made
    // before the next read.
    std::int32_t mmvnme;
    std::span<std::int32_t> sbtcom;
    std::span<std::int32_t> sbtlis;
    std::int32_t& tsubli;
    std::int32_t mmst;
    std::span<platform::ftext> sbtdes;
};

// "4b": the subtotal block k at the unit's position; false when its
// description record is too short for the layout with prefix.
bool read_4b_block(reading& r, subtotal_out& o, std::int32_t k, bool with_prefix, std::int32_t tcndre)
{
    // A false return comes before the arrays of the block are read and before the write position
    // moves, so the caller can start over.
    if (!read_subtotal_head(r.unit, name, k, with_prefix, "E 4  303", "E 4  304", "E 4  305",
                            o.sbtdes[static_cast<std::size_t>(k - 1)], r.errmes))
        return false;
    platform::ftext& tfilpb = zqbas1_variables::tfilpb;
    std::int32_t n = 0;
    // The arrays are consumed in the order they are stored: component counts, component list,
    // values. The values land at the write position in full length and still have to be compacted.
    rd1i1b(r.unit, o.mmvnme, o.sbtcom, 1, n, sl4_records::blank_prefix, tfilpb, r.errmes);
    tsteqi(n, r.nvar, "E 4 310", r.errmes);
    rd1i1b(r.unit, r.mmlist, o.sbtlis, 1, o.tsubli, sl4_records::blank_prefix, tfilpb, r.errmes);
    r1r1bd(r.unit, r.mmsol, r.name8, r.allsol, static_cast<std::int32_t>(r.w), n, sl4_records::blank_prefix, tfilpb,
           r.errmes);
    tsteqi(n, tcndre, "E 4 280", r.errmes);
    return true;
}

// The arrays of "ha" subtotal header hhh held while its columns are taken.
struct subtotal_arrays {
    // Subtotals per header array; the default of 1 selects the path that needs none of the arrays
    // below.
    std::int32_t nsub1 = 1;
    std::vector<std::int32_t> stnl;  // list lengths, when the file has more than one subtotal
    std::vector<std::int32_t> counts, lists;
    // The values of hhhS: read straight into allsol from values_at when there
    // is room for all of them, else held in values.
    std::vector<float> values;
    std::int64_t values_at = 0;
    std::int32_t list_length = 0;
    // Start of the next subtotal's list in lists, which holds the lists of all columns of the
    // header end to end.
    std::int64_t list_pos = 0;
};

// Subtotal k into allsol, its component counts and list into sbtcom and
// sbtlis; returns the position in allsol where its column stands.
std::int64_t read_ha_subtotal(reading& r, subtotal_out& o, subtotal_arrays& a, std::int32_t k,
                              std::int32_t nsubtoread, std::int32_t tcndre)
{
    // With nsub1 4 and 7 subtotals, k = 6 gives h = 5 / 4 + 1 = 2, c = 6 - 4 = 2 and m = min(4, 7
    // - 4) = 3: the second column of a second header that holds three.
    const std::int64_t h = (k - 1) / a.nsub1 + 1;
    const auto c = static_cast<std::int32_t>(k - (h - 1) * a.nsub1);
    const auto m = static_cast<std::int32_t>(std::min<std::int64_t>(a.nsub1, nsubtoread - (h - 1) * a.nsub1));
    const std::string_view range = "E-SubtotalHeaderNumber is out of range";
    const std::string hc = sl4_records::numbered_header(h, 'C', name, range);
    const std::string hl = sl4_records::numbered_header(h, 'L', name, range);
    const std::string hs = sl4_records::numbered_header(h, 'S', name, range);
    platform::ftext lname(70);
    std::int32_t nr = 0;
    std::int32_t nc = 0;
    if (a.nsub1 == 1) {
        sl4_headers::read_ha_column(name, r.unit, hc, r.nvar, o.sbtcom, o.mmvnme);
        getivn(r.unit, hl, o.sbtlis, r.mmlist, 1, o.tsubli, nc, lname, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
        if (nc != 1) internal("E-NCRead problem, list array, subtot case 1");
        sl4_records::expect_matrix(name, r.unit, hs, tcndre, 1);
        getrvn(r.unit, hs, r.allsol, r.mmsol, static_cast<std::int32_t>(r.w), nr, nc, lname, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
        if (nr != tcndre || nc != 1) internal("E-NRCRead problem - subtotal case");
        return r.w;
    }
    const std::int32_t nvar = std::max(r.nvar, 1);
    const std::int32_t rows = std::max(tcndre, 1);
    // As with the individual columns, the arrays are loaded at the header's first column and
    // reused, so k must rise by one from call to call.
    if (c == 1) {
        sl4_records::expect_matrix(name, r.unit, hc, r.nvar, m);
        a.counts.assign(static_cast<std::size_t>(nvar) * static_cast<std::size_t>(m), 0);
        getimc(r.unit, hc, a.counts, nvar, m, r.nvar, m, lname, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
        a.lists.assign(static_cast<std::size_t>(std::max(sl4_headers::ha_items(name, r.unit, hl), 1)), 0);
        getivn(r.unit, hl, a.lists, static_cast<std::int32_t>(a.lists.size()), 1, a.list_length, nc, lname,
               r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
        if (nc != 1) internal("E-NCRead problem, list array, subtot case 2");
        // Lists are packed per header, so the position starts again at 0 with each one.
        a.list_pos = 0;
        sl4_records::expect_matrix(name, r.unit, hs, tcndre, m);
        const std::span<float> into = array_room(r, std::int64_t{rows} * m, tcndre > 0, a.values, a.values_at);
        getrmc(r.unit, hs, into, rows, m, tcndre, m, lname, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
    }
    bounds::le(r.nvar, o.mmvnme, "E 1 110", r.errmes);
    std::copy_n(a.counts.begin() + static_cast<std::ptrdiff_t>(c - 1) * nvar, r.nvar, o.sbtcom.begin());
    // Without "STNL", which is read only for more than one subtotal, the whole list array belongs
    // to the single subtotal.
    o.tsubli = a.stnl.empty() ? a.list_length : a.stnl[static_cast<std::size_t>(k - 1)];
    // With a list array of 5 entries and lengths 2 and 3, the second list starts at 2 and ends at
    // 5, which fits; a length of 4 would run past the end and stops here before anything is
    // copied.
    if (a.list_pos + o.tsubli > a.list_length) out_of_range("STNL");
    bounds::room(o.tsubli, r.mmlist, "MMLIST", r.errmes);
    std::copy_n(a.lists.begin() + a.list_pos, o.tsubli, o.sbtlis.begin());
    a.list_pos += o.tsubli;
    const std::int64_t offset = std::int64_t{c - 1} * rows;
    if (a.values_at > 0) return a.values_at + offset;
    std::copy_n(a.values.begin() + offset, tcndre, r.allsol.begin() + (r.w - 1));
    return r.w;
}

struct levels_in {
    bool chrespcifchvar;
    std::span<const char> vctp;
    std::span<const char> vclvc1;
    // Counts values only for variables whose vclvc1 flag is 'y', each with all its components,
    // retained or not.
    std::int32_t tlval;
    clist cum;  // the cumulatively retained components on file
    // Filled by columns 1 and 2 and kept for column 3, which is computed from both.
    std::vector<float> pre, post;
};

// "ha" levels column k (1 pre, 2 post, 3 change) of the cumulatively
// retained components, from "LEVB" and "LEVA".
void read_ha_levels(reading& r, levels_in& l, std::int32_t k, std::int32_t tcndre)
{
    platform::ftext lname(70);
    // Column 3 reads nothing from the file, so it depends on columns 1 and 2 having been taken
    // first.
    if (k == 1 || k == 2) {
        std::vector<float>& into = k == 1 ? l.pre : l.post;
        const std::string_view header = k == 1 ? "LEVB" : "LEVA";
        into.assign(static_cast<std::size_t>(std::max(l.tlval, 1)), 0.0F);
        sl4_headers::expect_column(name, r.unit, header, l.tlval);
        getrmc(r.unit, header, into, std::max(l.tlval, 1), 1, l.tlval, 1, lname, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
    }
    float* const column = r.allsol.data() + (r.w - 1);
    // Three positions advance at different rates: reserved in the output column, list_pos in the
    // component list, offset in the level values. Take a flagged variable of size 3 retaining
    // components 1 and 3, then an unflagged whole one of size 2. The first writes values 1 and 3,
    // leaving 2, 2 and 3; the second fills two places, leaving 4, 2 and 3.
    std::int64_t reserved = 0;
    std::int64_t list_pos = 0;
    std::int64_t offset = 0;
    for (std::size_t v = 0; v < static_cast<std::size_t>(r.nvar); ++v) {
        const std::int32_t n = l.cum.count[v];
        const std::int32_t size = r.vectle[v];
        if (reserved + n > tcndre) internal("E-AllsolSkip problem");
        if (n < size && list_pos + n > l.cum.total) internal("E-ListSkip problem");
        if (l.vclvc1[v] == 'y') {
            // Tested for the full size of the variable before pre and post are indexed below.
            if (offset + size > l.tlval) sl4_records::lval_skip(name, offset + size, l.tlval);
            for (std::int32_t i = 1; i <= n; ++i) {
                // A whole variable has no list entries, so its components are simply numbered;
                // otherwise the entry gives the component within the variable.
                const std::int32_t j = n == size ? i : l.cum.list[static_cast<std::size_t>(list_pos + i - 1)];
                if (j < 1 || j > size) internal("E-ListSkip problem");
                const auto at = static_cast<std::size_t>(offset + j - 1);
                float& out = column[reserved + i - 1];
                // The change is a percentage only when chrespcifchvar is set and the variable has
                // type 'c'; in the other cases it is the plain difference.
                if (k == 1)
                    out = l.pre[at];
                else if (k == 2)
                    out = l.post[at];
                else if (l.chrespcifchvar && l.vctp[v] == 'c')
                    zqpcflv(l.pre[at], l.post[at], out, r.errmes);
                else
                    out = levels_change(l.pre[at], l.post[at]);
            }
            // Moves by size and not by n, because the file stores levels for unretained components
            // too.
            offset += size;
        } else {
            // A variable without levels still takes its places in the column, marked undefined, so
            // that later components stay in line with the keep flags.
            std::fill_n(column + reserved, std::max(n, 0), sl4_records::undefined);
        }
        reserved += std::max(n, 0);
        if (n < size) list_pos += std::max(n, 0);
    }
    // All three positions must have used up exactly what was announced; a mismatch means the
    // values above were matched to the wrong components.
    if (reserved != tcndre) internal("E-AllsolSkip problem");
    if (list_pos != l.cum.total) internal("E-ListSkip problem");
    if (offset != l.tlval) sl4_records::lval_skip(name, offset, l.tlval);
}

struct totals_in {
    // 's' asks for the subtotals, 'y' for the cumulative totals, 'b' for both and 'n' for neither.
    // getlev brings in the levels columns whatever the letter, except that 's' is refused with it.
    char cumans;
    bool getlev;
    std::string_view lvhead;
    std::int32_t nsubtoonfile;
    // Length of one selection vector; sbtset holds one such vector per column, end to end.
    std::int32_t ncol;
    std::int32_t mmsbts;
    std::string_view name7, name10, name11;
    std::span<char> sbtset;
    clist kept_cum;
};

// The number of columns, checked against the room for them.
void check_columns(reading& r, const subtotal_out& o, const totals_in& t, std::int32_t nsubtoread)
{
    bounds::room(nsubtoread, o.mmst, t.name10, r.errmes);
    // The product is formed in 64 bits. Once it is within mmsbts, the start positions that
    // finish_column narrows to 32 bits are in range.
    bounds::room(std::int64_t{nsubtoread} * t.ncol, t.mmsbts, t.name11, r.errmes);
    bounds::le(o.mmst, bounds::size_of(o.sbtdes), "E 1 110", r.errmes);
    bounds::le(t.mmsbts, bounds::size_of(t.sbtset), "E 1 110", r.errmes);
}

// After column k is in allsol at position from: its list checked, the
// column compacted and its selection vector made.
void finish_column(reading& r, subtotal_out& o, const totals_in& t, std::int32_t k, std::int64_t from,
                   std::int32_t tcndre, std::int32_t tcndke)
{
    // The list is checked before ssltc uses it to make the selection vector. That vector starts at
    // (k - 1) * ncol + 1, so column 3 with ncol 50 begins at 101.
    check_component_list(name, r.nvar, r.vectle, o.sbtcom, o.tsubli, o.sbtlis, r.errmes);
    compact(r, from, tcndre, tcndke, "E 4 290");
    ssltc('y', 'n', o.sbtcom, o.sbtlis, r.vectle, t.ncol, r.nvar, r.mmlist, t.mmsbts,
          static_cast<std::int32_t>(std::int64_t{k - 1} * t.ncol + 1), t.sbtset, r.errmes);
}

std::int32_t read_4b_columns(reading& r, subtotal_out& o, const totals_in& t, std::int32_t tcndre,
                             std::int32_t tcndke)
{
    const platform::ftext header(4, t.getlev ? t.lvhead : "STLS");
    // Remembered because columns may already have been compacted when a short description record
    // forces a new start.
    const std::int64_t first_w = r.w;
    for (bool with_prefix = true;; with_prefix = false) {
        posfil(r.unit, header.full(), zqbas1_variables::tfilpb, r.errmes);
        // Two counts follow the header: the number of columns, then the number of values in each,
        // which must agree with the list of retained components.
        const std::int32_t n = sl4_headers::read_4b_count_record(name, r.unit, header.full());
        tsteqi(sl4_headers::read_4b_count_record(name, r.unit, header.full()), tcndre, "E 4 300", r.errmes);
        check_columns(r, o, t, n);
        bool complete = true;
        for (std::int32_t k = 1; k <= n && complete; ++k) {
            check_room(r, tcndre);
            complete = read_4b_block(r, o, k, with_prefix, tcndre);
            if (complete) finish_column(r, o, t, k, r.w, tcndre, tcndke);
        }
        if (complete) return n;
        // The descriptions are stored without the prefix: all over again.
        zqrew(r.unit, r.errmes);
        sl4_headers::stop_on_error(name, r.errmes);
        // Drops the columns of the abandoned pass; without this the second pass would store them
        // again behind the first copies.
        r.w = first_w;
    }
}

std::int32_t read_ha_columns(reading& r, subtotal_out& o, const totals_in& t, levels_in& l, std::int32_t tcndre,
                             std::int32_t tcndke)
{
    subtotal_arrays a;
    // Levels have three columns: pre-simulation, post-simulation and change. For subtotals this is
    // replaced by the number on file.
    std::int32_t n = 3;
    if (t.getlev) {
        std::int32_t total = 0;
        // All three levels columns share one component list, so it is made once here and stays in
        // sbtcom and sbtlis for every finish_column call.
        eqptr(r.nvar, t.kept_cum.count, r.mmlist, t.kept_cum.total, t.kept_cum.list, o.sbtcom, total, o.sbtlis,
              r.errmes);
        o.tsubli = total;
    } else {
        std::vector<std::int32_t> ns1a(1);
        sl4_headers::read_ha_column(name, r.unit, "NS1A", 1, ns1a, 1);
        a.nsub1 = ns1a[0];
        // nsub1 is a divisor in read_ha_subtotal, so it has to be at least 1.
        if (a.nsub1 < 1) out_of_range("NS1A");
        n = t.nsubtoonfile;
        if (n > 1) {
            a.stnl.assign(static_cast<std::size_t>(n), 0);
            sl4_headers::read_ha_column(name, r.unit, "STNL", n, a.stnl, n);
            // A negative length would move the list position backwards and pass the upper limit
            // test made later.
            if (std::any_of(a.stnl.begin(), a.stnl.end(), [](std::int32_t e) { return e < 0; })) out_of_range("STNL");
        }
    }
    check_columns(r, o, t, n);
    for (std::int32_t k = 1; k <= n; ++k) {
        check_room(r, tcndre);
        // Levels are built right at the write position, so this value holds for them; a subtotal
        // may stand further on and reports its own place.
        std::int64_t from = r.w;
        if (t.getlev)
            read_ha_levels(r, l, k, tcndre);
        else
            from = read_ha_subtotal(r, o, a, k, n, tcndre);
        finish_column(r, o, t, k, from, tcndre, tcndke);
    }
    // On "ha" the descriptions are in a header of their own and are fetched after the columns,
    // whereas on "4b" they arrive with each block. Levels columns leave sbtdes as it was on this
    // path.
    if (!t.getlev && t.nsubtoonfile > 0)
        qrbdes(sl4_file::with_form(r.unit, r.readtype), t.nsubtoonfile, o.mmst, o.sbtdes, r.errmes);
    return n;
}

void read_totals(reading& r, subtotal_out& o, const totals_in& t, levels_in& l, const clist& cum_on_file,
                 std::int32_t tcndke, std::int32_t& nsubtoread, std::int32_t& tcndre)
{
    bounds::le(r.nvar, bounds::size_of(cum_on_file.count), "E 1 110", r.errmes);
    const auto counts = cum_on_file.count.first(static_cast<std::size_t>(r.nvar));
    // Summed in 64 bits and then narrowed with a check, so large counts cannot wrap before they
    // are compared with anything.
    tcndre = sl4_headers::fit_int32(name, std::accumulate(counts.begin(), counts.end(), std::int64_t{0}));
    bounds::room(tcndre, r.mmendg, t.name7, r.errmes);
    std::int32_t ones = 0;
    // Replaces the flags of the individual columns. The number of flags fixes the full column
    // length and the number of ones the kept length for all columns that follow.
    tsteqi(keep_flags(r, cum_on_file, t.kept_cum, ones), tcndre, "E 4 240", r.errmes);
    tsteqi(ones, tcndke, "E 4 245", r.errmes);
    if (t.getlev || t.cumans == 'b' || t.cumans == 's') {
        if (t.getlev && t.cumans == 's') internal("E-Unexpected CUMANS when GETLEV is true");
        if (r.form == "4b")
            nsubtoread = read_4b_columns(r, o, t, tcndre, tcndke);
        else if (r.form == "ha")
            nsubtoread = read_ha_columns(r, o, t, l, tcndre, tcndke);
    }
    // The cumulative column comes last, directly behind any subtotal or levels columns.
    // getcumresults makes its own room check, so none is made here.
    if (t.cumans == 'b' || t.cumans == 'y') {
        std::int32_t n = 0;
        getcumresults(r.unit, r.readtype, true, r.mmsol, r.name8, static_cast<std::int32_t>(r.w), r.allsol, n,
                      r.errmes);
        // Must hold before compacting, since the flags were made for exactly tcndre values.
        if (n != tcndre) internal("E-Expect TCNDRT=TCNDRE");
        compact(r, tcndre, tcndke, "E 4 290");
    }
}

// A letter of CINA's first answer that the readers do not know counts as 'n'.
char totals_answer(std::string_view cumans)
{
    const char c = cumans.empty() ? 'n' : cumans[0];
    return c == 'y' || c == 'b' || c == 's' ? c : 'n';
}

}  // namespace

void getcumresults(std::int32_t sl4uni, std::string_view readtype, bool readsolvalues, std::int32_t mmsol,
                   std::string_view name8, std::int32_t allsolstartpos, std::span<float> allsol,
                   std::int32_t& numcumresults, platform::ftext& errmes)
{
    bounds::le(mmsol, bounds::size_of(allsol), "E 1 110", errmes);
    const std::string form = sl4_headers::storage_form(sl4uni, true, readtype);
    std::int32_t count = 0;
    if (form == "4b") {
        posfil(sl4uni, "CUMS", zqbas1_variables::tfilpb, errmes);
        count = sl4_headers::read_4b_count_record(cum_name, sl4uni, "CUMS");
        // Without readsolvalues only the count is returned and allsol is not touched.
        if (readsolvalues) {
            posvc(sl4_file::with_form(sl4uni, form), 0, 0, sl4_records::blank_prefix, zqbas1_variables::tfilpb,
                  errmes);
            // The start position counts from 1, so 50 values from position 201 need a capacity of
            // 250. The count is known at this point, so the test precedes the read.
            bounds::room(std::int64_t{allsolstartpos} + count - 1, mmsol, name8, errmes);
            std::int32_t nread = 0;
            r1r1bd(sl4uni, mmsol, name8, allsol, allsolstartpos, nread, sl4_records::blank_prefix,
                   zqbas1_variables::tfilpb, errmes);
            tsteqi(nread, count, "E 4 280", errmes);
        }
    } else if (form == "ha") {
        count = sl4_headers::ha_items(cum_name, sl4uni, "CUMS");
        if (readsolvalues) {
            bounds::room(std::int64_t{allsolstartpos} + count - 1, mmsol, name8, errmes);
            platform::ftext lname(70);
            std::int32_t ncread = 0;
            // count is handed over as the row result, so what is returned is the number of rows
            // read rather than the earlier item count.
            getrvn(sl4uni, "CUMS", allsol, mmsol, allsolstartpos, count, ncread, lname, errmes);
            sl4_headers::stop_on_error(cum_name, errmes);
            if (ncread != 1) sl4_headers::stop(cum_name, "E-NCRead problem at CUMS", et_internal);
        }
    } else {
        sl4_headers::stop(cum_name, "E-Unexpected ReadType: " + std::string(readtype), et_internal);
    }
    numcumresults = count;
}

void rdssl4(std::int32_t sl4uni, std::string_view mode, std::string_view readtype, bool chrespcifchvar,
            std::int32_t mmvnme, std::int32_t nvar, std::span<const std::int32_t> vectle, std::span<const char> vctp,
            std::int32_t mmlvec, std::int32_t mmlist, std::span<const std::int32_t>, std::int32_t,
            std::span<const std::int32_t>, std::span<const std::int32_t> iendco, std::int32_t tindli,
            std::span<const std::int32_t> iendli, std::span<const std::int32_t> cendco, std::int32_t tcndli,
            std::span<const std::int32_t> cendli, std::string_view cumans, std::string_view itbans,
            std::span<const std::int32_t> iexkpc, std::int32_t tiexkp, std::span<const std::int32_t> iexkpl,
            std::span<const std::int32_t> indkpc, std::int32_t tindkp, std::span<const std::int32_t> indkpl,
            std::span<const std::int32_t> cndkpc, std::int32_t tcndkp, std::span<const std::int32_t> cndkpl,
            std::int32_t mmsol, std::string_view name8, std::int32_t mmst, std::string_view name10,
            std::span<float> allsol, std::span<platform::ftext> sbtdes, std::int32_t nsubtoonfile,
            std::int32_t& nsubtoread, std::int32_t ncol, std::int32_t mmsbts, std::string_view name11,
            std::span<char> sbtset, std::span<std::int32_t> sbtcom, std::span<std::int32_t> sbtlis,
            std::int32_t& tsubli, std::int32_t mmendg, std::string_view name7, std::int32_t tiexke,
            std::int32_t tindke, std::int32_t tcndke, std::span<std::int32_t> endkee, std::span<std::int32_t> work,
            std::int32_t tindre, std::int32_t& tcndre, bool getlev, std::string_view lvhead, std::int32_t tlval,
            std::span<const char> vclvc1, platform::ftext& errmes)
{
    // Set first, so that a call which reads no totals reports zero columns. tcndre has no such
    // default and keeps the caller's value in that case.
    nsubtoread = 0;
    bounds::le(0, nvar, "E 1 110", errmes);
    // The loops over variables index these spans up to nvar without further tests, so the shortest
    // of them sets the limit.
    bounds::le(nvar, std::min({bounds::size_of(vectle), bounds::size_of(vctp), bounds::size_of(vclvc1),
                               bounds::size_of(iexkpc), bounds::size_of(indkpc), bounds::size_of(cndkpc),
                               bounds::size_of(iendco), static_cast<std::int64_t>(mmvnme)}),
               "E 1 120", errmes);
    bounds::le(mmvnme, bounds::size_of(sbtcom), "E 1 130", errmes);
    // The subtotal lists are read into sbtlis up to mmlist entries; cendli may
    // be held in less room than mmlist (its users take the smaller).
    bounds::le(mmlist, bounds::size_of(sbtlis), "E 1 140", errmes);
    // The helpers test against the stated capacities only, so each capacity must first be shown to
    // fit the span behind it.
    bounds::le(mmsol, bounds::size_of(allsol), "E 1 150", errmes);
    bounds::le(mmendg, bounds::size_of(endkee), "E 1 160", errmes);
    bounds::le(mmlvec, bounds::size_of(work), "E 1 170", errmes);
    reading r{sl4uni, sl4_headers::storage_form(sl4uni, true, readtype), readtype, nvar, vectle, mmlist, mmsol,
              name8, allsol, 1, endkee, mmendg, work, mmlvec, errmes};
    // An empty answer becomes a blank, which matches none of the letters tested below and so
    // selects nothing.
    const char which = itbans.empty() ? ' ' : itbans[0];
    const char choice = mode.empty() ? ' ' : mode[0];
    // Individual columns need 'i' or 'b' as well as mode 'a' or 'n'. They have to precede the
    // totals, which continue from the write position they leave in r.
    if ((which == 'i' || which == 'b') && (choice == 'a' || choice == 'n'))
        read_individual(r, {iendco, tindli, iendli}, {iexkpc, tiexkp, iexkpl}, {indkpc, tindkp, indkpl}, tiexke,
                        tindke, tindre);
    if (which != 't' && which != 'b') return;
    subtotal_out o{mmvnme, sbtcom, sbtlis, tsubli, mmst, sbtdes};
    const totals_in t{totals_answer(cumans), getlev, lvhead, nsubtoonfile, ncol, mmsbts, name7, name10, name11, sbtset,
                      {cndkpc, tcndkp, cndkpl}};
    levels_in l{chrespcifchvar, vctp, vclvc1, tlval, {cendco, tcndli, cendli}, {}, {}};
    // The same list goes in twice: in l to locate the level values of each component, and here to
    // make the keep flags.
    read_totals(r, o, t, l, {cendco, tcndli, cendli}, tcndke, nsubtoread, tcndre);
}
