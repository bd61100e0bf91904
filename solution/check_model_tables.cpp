/*
 * Cross-checks the variables' argument lists against the set sizes and component counts. The lists
 * lie back to back in vcstn; one pass over the variables cuts off the next vcnind(v) entries,
 * checks their set numbers, then compares the product of the sizes with vectle(v).
 */
#include "solution/check_model_tables.h"

#include <algorithm>
#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "solution/sl4_headers.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_message;

namespace {

constexpr std::string_view routine = "CHECK_MODEL_TABLES";

// The product of the argument set sizes of one variable; false when a size
// is negative (such a set has no elements to count) or the product is
// beyond any component count.
bool product_of_sizes(std::span<const std::int32_t> sets, std::span<const std::int32_t> ssz, std::int64_t& product)
{
    // An empty list leaves 1, so a variable without arguments must have exactly one component;
    // sizes 3 and 4 give 12.
    product = 1;
    for (const std::int32_t s : sets) {
        const std::int32_t size = ssz[static_cast<std::size_t>(s - 1)];
        if (size < 0) return false;
        // Overflow becomes -1, which no count of zero or more can equal, so the caller reports a
        // mismatch instead of skipping the variable.
        if (__builtin_mul_overflow(product, static_cast<std::int64_t>(size), &product)) product = -1;
        if (product < 0) return true;
    }
    return true;
}

}  // namespace

void check_model_tables(std::int32_t nvar, std::span<const ftext> var, std::span<const std::int32_t> vectle,
                        std::span<const std::int32_t> vcnind, bool vcalav, std::span<const std::int32_t> vcstn,
                        bool stav, std::int32_t numst, std::span<const std::int32_t> ssz, ftext& errmes)
{
    const zq_callinfo::scope trace("CHECK_MODEL_TABLES");
    errmes.blank();
    if (!vcalav || !stav) return;
    const auto n = static_cast<std::size_t>(std::max(nvar, 0));
    if (var.size() < n || vectle.size() < n || vcnind.size() < n || ssz.size() < static_cast<std::size_t>(std::max(numst, 0)))
        sl4::stop(routine, "E-Tables smaller than their counts", termination::et_internal);
    // With vcnind 2, 0, 1 the variables take entries 0 to 1, none, and 2 of vcstn.
    std::size_t next = 0;
    for (std::size_t v = 0; v < n; ++v) {
        const auto n = static_cast<std::size_t>(vcnind[v]);
        if (next + n > vcstn.size()) sl4::stop(routine, "E-Set number out of range in header \"VCAR\"", et_message);
        const std::span<const std::int32_t> sets = vcstn.subspan(next, n);
        next += n;
        // This has to come before the product, which reads ssz at s - 1 without a check of its
        // own.
        for (const std::int32_t s : sets)
            if (s < 1 || s > numst) sl4::stop(routine, "E-Set number out of range in header \"VCAR\"", et_message);
        std::int64_t product = 0;
        if (product_of_sizes(sets, ssz, product) && product != vectle[v])
            sl4::stop(routine,
                      "E-Component count of variable " + var[v].str() + " differs from its argument sets",
                      et_message);
    }
}
