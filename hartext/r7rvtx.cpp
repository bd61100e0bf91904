#include "hartext/r7rvtx.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "hartext/text_fields.h"
#include "hartext/text_format.h"
#include "hartext/zqcpsz.h"
#include "platform/fmt.h"
#include "platform/units.h"
#include "runctl/zqnumlist.h"

namespace {

using platform::ftext;

constexpr std::string_view routine = "R7RVTX";
constexpr std::size_t prompt_room = 110;

void internal_stop(std::string_view message, ftext& errmes)
{
    text_fields::stop_with(routine, message, termination::et_internal, errmes);
}

// The call's arrays and shape.
struct read_call {
    std::int32_t actun;
    std::span<const std::int32_t> rdsz;
    std::int32_t rddim;
    std::span<float> work;
    std::int32_t dwork;
    std::int32_t size(int k) const { return rdsz[static_cast<std::size_t>(k - 1)]; }
};

// Refuses, before anything is read, a call whose values would not all land
// inside work; false after a stop.
bool shape_fits(const read_call& c, std::int32_t workst, ftext& errmes)
{
    if (c.rdsz.size() < 7) return internal_stop("E-RDSZ must hold 7 sizes", errmes), false;
    if (workst < 1) return internal_stop("E-WORKST must be at least 1", errmes), false;
    std::int64_t count = 1;
    for (int k = 1; k <= 7; ++k) {
        if (c.size(k) < 0) return internal_stop("E-Negative size in RDSZ", errmes), false;
        count *= c.size(k);
        if (count == 0) return true;
        if (count > c.dwork) break;
    }
    const std::int64_t room = std::min<std::int64_t>(c.dwork, static_cast<std::int64_t>(c.work.size()));
    if (count <= room && static_cast<std::int64_t>(workst) - 1 + count <= room) return true;
    internal_stop("E-The array does not fit in WORK (DWORK too small)", errmes);
    return false;
}

// One free-form read of number values into work(first), work(first + step),
// ...: values separated by blanks or commas, over as many lines as needed.
// A value left unset (a null value or a slash) is a read error. The values
// are read into a row of their own, each place first holding a signalling
// NaN that no number read gives (a place still holding it was not set), and
// go to work only when all were read: after a failure work is as it was.
bool free_form_read(const read_call& c, std::int32_t first, std::int32_t number, std::int32_t step)
{
    static constexpr std::uint32_t unset_bits = 0x7fa5a5a5u;
    std::vector<float> row(static_cast<std::size_t>(number), std::bit_cast<float>(unset_bits));
    std::vector<platform::fmt::target> places;
    places.reserve(row.size());
    for (float& place : row) places.emplace_back(&place);
    platform::fmt::list_reader reader(places.data(), places.size());
    std::string record;
    int ios = 1;
    while (ios == 1 && !reader.complete()) {
        ios = platform::units::read_line(c.actun, record);
        if (ios == 0) ios = reader.take(record);
    }
    bool ok = ios == 0 || (ios == 1 && reader.complete());
    for (std::size_t k = 0; ok && k < row.size(); ++k) ok = std::bit_cast<std::uint32_t>(row[k]) != unset_bits;
    if (ok) {
        for (std::int32_t k = 0; k < number; ++k)
            c.work[static_cast<std::size_t>(first - 1 + std::int64_t{k} * step)] = row[static_cast<std::size_t>(k)];
    }
    if (ios == platform::units::ios_end_of_file)
        zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n  End of file reached unexpectedly while reading data from a text file."));
    else if (!ok)
        zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n  There was an error reading data from a text file."));
    return ok;
}

// The prompt for the part of the array with the given starts and counts.
void prompt(const read_call& c, const std::array<std::int32_t, 7>& starts, const std::array<std::int32_t, 7>& counts,
            ftext& errmes)
{
    ftext range(prompt_room);
    std::int32_t length = 0;
    zqcpsz(c.rddim, starts, counts, range, length, errmes);
    const std::string text = " Please input the " + std::string(range.sub(1, static_cast<std::size_t>(length))) + " entries.";
    zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n" + text));
}

// One number list of number values from first with step: from the terminal
// after its prompt, or from the unit.
bool read_list(const read_call& c, bool spreadsheet, std::int32_t first, std::int32_t number, std::int32_t step,
               const std::array<std::int32_t, 7>& starts, const std::array<std::int32_t, 7>& counts, ftext& errmes)
{
    if (c.actun == 0) prompt(c, starts, counts, errmes);
    else if (spreadsheet) return free_form_read(c, first, number, step);
    bool doneok = false;
    zqinra(c.actun, "zq", c.dwork, c.work, first, number, step, doneok, errmes);
    return doneok;
}

// Matrix by matrix, column by column or row by row.
bool read_matrices(const read_call& c, std::string_view order, std::int32_t workst, ftext& errmes)
{
    const bool by_column = order == text_format::order_col;
    const bool spreadsheet = order == text_format::order_sso;
    if (!by_column && !spreadsheet && order != text_format::order_row)
        return internal_stop("E- Bad value of data format option DFTOPT on file", errmes), false;
    const std::int32_t n1 = c.size(1);
    const std::int32_t n2 = c.size(2);
    std::int32_t offset = workst - 1;
    std::array<std::int32_t, 7> starts{1, 1, 1, 1, 1, 1, 1};
    for (starts[6] = 1; starts[6] <= c.size(7); ++starts[6])
    for (starts[5] = 1; starts[5] <= c.size(6); ++starts[5])
    for (starts[4] = 1; starts[4] <= c.size(5); ++starts[4])
    for (starts[3] = 1; starts[3] <= c.size(4); ++starts[3])
    for (starts[2] = 1; starts[2] <= c.size(3); ++starts[2]) {
        if (by_column) {
            const std::array<std::int32_t, 7> counts{n1, 1, 1, 1, 1, 1, 1};
            for (std::int32_t i2 = 1; i2 <= n2; ++i2) {
                starts[0] = 1;
                starts[1] = i2;
                if (!read_list(c, false, offset + 1, n1, 1, starts, counts, errmes)) return false;
                offset += n1;
            }
        } else {
            const std::array<std::int32_t, 7> counts{1, n2, 1, 1, 1, 1, 1};
            for (std::int32_t i1 = 1; i1 <= n1; ++i1) {
                starts[0] = i1;
                starts[1] = 1;
                if (!read_list(c, spreadsheet, offset + i1, n2, n1, starts, counts, errmes)) return false;
            }
            offset += n1 * n2;
        }
    }
    return true;
}

}  // namespace

void r7rvtx(std::int32_t actun, std::string_view dftopt, std::span<const std::int32_t> rdsz, std::int32_t rddim,
            std::span<float> work, std::int32_t dwork, std::int32_t workst, bool& doneok, ftext& errmes)
{
    const zq_callinfo::scope trace(routine);
    doneok = false;
    const read_call c{actun, rdsz, rddim, work, dwork};
    if (!shape_fits(c, workst, errmes)) return;
    for (int k = 1; k <= std::min(rddim, 7); ++k) {
        if (c.size(k) != 0) continue;
        doneok = true;
        return;
    }
    const std::string_view order = dftopt.substr(0, 3);
    if (actun != 0 && rddim == 1) {
        for (int k = 2; k <= 7; ++k)
            if (c.size(k) != 1) return internal_stop("E-Unexpected RDSZ(2..7)", errmes);
        if (order == text_format::order_sso) {
            doneok = free_form_read(c, workst, c.size(1), 1);
            return;
        }
        zqinra(actun, "zq", dwork, work, workst, c.size(1), 1, doneok, errmes);
        return;
    }
    doneok = read_matrices(c, order, workst, errmes);
}
