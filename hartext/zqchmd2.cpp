/*
 * Compares expected with found array sizes in two steps and explains a mismatch on the terminal.
 * The four entry points differ in the width of the sizes and in the name given to the data, and
 * they all end in check_sizes. That asks exact_match first and compares the reduced shapes only
 * when this fails. For the message the reduced shapes go through shape_text, which has one
 * overload for each width and leaves the layout to the size-text routines.
 */
#include "hartext/zqchmd2.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "core/zq_output.h"
#include "hartext/text_fields.h"
#include "hartext/zqcxsz.h"

namespace {

constexpr std::size_t table_size = 15;

// The sizes greater than 1, in their order.
template <class T>
std::vector<T> shape_without_ones(std::span<const T> sizes)
{
    std::vector<T> out;
    for (const T s : sizes)
        if (s > 1) out.push_back(s);
    return out;
}

// Reads 15 entries of rqsz whatever fldim is, so the caller must have checked its length; flsz is
// read only below fldim.
template <class T>
bool exact_match(std::span<const T> rqsz, std::size_t fldim, std::span<const T> flsz)
{
    for (std::size_t i = 0; i < table_size; ++i) {
        const T found = i < fldim ? flsz[i] : T{1};
        if (rqsz[i] != found) return false;
    }
    return true;
}

// The size text of a shape (no sizes of 0 or 1 in it), "1" when empty.
std::string shape_text(const std::vector<std::int32_t>& shape, platform::ftext& errmes)
{
    platform::ftext text(64);
    std::int32_t acdim = -1;
    std::int32_t length = 0;
    zqcxsz3(acdim, static_cast<std::int32_t>(shape.size()), shape, text, length, errmes);
    return text.str();
}

std::string shape_text(const std::vector<std::int64_t>& shape, platform::ftext& errmes)
{
    std::array<std::int64_t, table_size> table{};
    // A 0 would count as a size to show, so the unused entries must be 1: {10, 3} then gives
    // "10x3" rather than "10x3x0x0" and so on.
    table.fill(1);
    std::copy_n(shape.begin(), std::min(shape.size(), table_size), table.begin());
    platform::ftext text(64);
    std::int32_t acdim = -1;
    std::int32_t length = 0;
    zqcxsz2i8(acdim, table, text, length, errmes);
    return text.str();
}

template <class T>
void check_sizes(std::string_view name, std::span<const T> rqsz, std::int32_t fldim, std::span<const T> flsz,
                 std::string_view dataslicestring, bool& szok, bool& perfm, platform::ftext& errmes)
{
    // The same stop covers spans too short for the reads below; szok and perfm are not set on this
    // path.
    if (fldim < 0 || fldim > static_cast<std::int32_t>(table_size) || rqsz.size() < table_size ||
        flsz.size() < static_cast<std::size_t>(fldim)) {
        text_fields::stop_with(name, "E-FLDIM is out of range", termination::et_internal, errmes);
        return;
    }
    const auto n = static_cast<std::size_t>(fldim);
    perfm = exact_match(rqsz, n, flsz);
    szok = perfm;
    if (perfm) return;
    const std::vector<T> expected = shape_without_ones(rqsz.first(table_size));
    const std::vector<T> found = shape_without_ones(flsz.first(n));
    // Expected {10, 1, 3} and found {10, 3} both reduce to {10, 3}, which leaves szok true and
    // perfm false.
    szok = expected == found;
    if (szok) return;
    const std::string_view what = platform::ftext::trim_right(dataslicestring);
    zq_output::zq_to_out_5("t", 0, "\\\\n Expecting ", what, " of size ", shape_text(expected, errmes),
                           " but found");
    zq_output::zq_to_out_5("t", 0, "     ", what, " of size ", shape_text(found, errmes), " on the file.");
}

}  // namespace

void zqchmd2(std::span<const std::int32_t> rqsz, std::int32_t fldim, std::span<const std::int32_t> flsz,
             std::string_view dataslicestring, bool& szok, bool& perfm, platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQCHMD2";
    const zq_callinfo::scope trace(name);
    check_sizes(name, rqsz, fldim, flsz, dataslicestring, szok, perfm, errmes);
}

void zqchmd(std::span<const std::int32_t> rqsz, std::int32_t fldim, std::span<const std::int32_t> flsz, bool& szok,
            bool& perfm, platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQCHMD";
    const zq_callinfo::scope trace(name);
    zqchmd2(rqsz, fldim, flsz, "data", szok, perfm, errmes);
}

void zqchmd2i8(std::span<const std::int64_t> rqsz, std::int32_t fldim, std::span<std::int64_t> flsz,
               std::string_view dataslicestring, bool& szok, bool& perfm, platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQCHMD2I8";
    const zq_callinfo::scope trace(name);
    // Only entries past fldim are overwritten, within flsz's own length; a negative fldim leaves
    // flsz as it is and meets the stop in check_sizes.
    if (fldim >= 0)
        for (std::size_t i = static_cast<std::size_t>(fldim); i < std::min(flsz.size(), table_size); ++i) flsz[i] = 1;
    // T is named because a span of non-const sizes cannot be deduced as span<const T>.
    check_sizes<std::int64_t>(name, rqsz, fldim, flsz, dataslicestring, szok, perfm, errmes);
}

void zqchmdi8(std::span<const std::int64_t> rqsz, std::int32_t fldim, std::span<std::int64_t> flsz, bool& szok,
              bool& perfm, platform::ftext& errmes)
{
    static constexpr std::string_view name = "ZQCHMDI8";
    const zq_callinfo::scope trace(name);
    zqchmd2i8(rqsz, fldim, flsz, "data", szok, perfm, errmes);
}
