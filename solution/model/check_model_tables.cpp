/*
 * Compares tables of a model description with one another and stops the run on a mismatch.
 * check_model_tables walks the variables, takes each one's argument sets from the flat list vcstn
 * and holds the product of their sizes against the component count. check_set_elements walks the
 * sets with known elements and compares each with the first one of the same name. Neither changes
 * the tables; both blank errmes on entry.
 */
#include "solution/model/check_model_tables.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/termination.h"
#include "core/zq_callinfo.h"
#include "solution/model/sl4_headers.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_message;

namespace {

constexpr std::string_view routine = "CHECK_MODEL_TABLES";

// The product of the argument set sizes of one variable, -1 when it is
// beyond any component count. A negative size (such a set has no elements to
// count, and would leave the count unchecked) stops the run.
std::int64_t product_of_sizes(std::span<const std::int32_t> sets, std::span<const std::int32_t> ssz, const ftext& var)
{
    std::int64_t product = 1;
    for (const std::int32_t s : sets) {
        // s must already lie within ssz; check_model_tables tests the range of every set number of
        // the variable before calling.
        const std::int32_t size = ssz[static_cast<std::size_t>(s - 1)];
        if (size < 0)
            sl4::stop(routine,
                      "E-Argument set " + std::to_string(s) + " of variable " + var.str() + " has the negative size " +
                          std::to_string(size),
                      et_message);
        if (__builtin_mul_overflow(product, static_cast<std::int64_t>(size), &product)) return -1;
    }
    return product;
}

// Makes names comparable: "USA  " and "usa" both become "usa". Only the letters A to Z are
// changed.
std::string folded(std::string_view text)
{
    std::string out(ftext::trim_right(text));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

struct set_view {
    std::int32_t number;
    std::string_view name;
    std::span<const ftext> elements;
};

std::string described(const set_view& s)
{
    return "set \"" + std::string(ftext::trim_right(s.name)) + "\" (set " + std::to_string(s.number) + ")";
}

// Compares position by position, so the same names in another order count as different. b must
// have at least as many elements as a; the caller compares the sizes first.
bool same_elements(const set_view& a, const set_view& b)
{
    for (std::size_t k = 0; k < a.elements.size(); ++k)
        if (folded(a.elements[k].full()) != folded(b.elements[k].full())) return false;
    return true;
}

}  // namespace

void check_set_elements(std::int32_t numst, std::span<const ftext> stnam, std::span<const std::int32_t> ssz,
                        std::span<const char> stelst, std::span<const std::int32_t> elad, std::span<const ftext> stel,
                        ftext& errmes)
{
    const zq_callinfo::scope trace("CHECK_MODEL_TABLES");
    errmes.blank();
    std::map<std::string, set_view> first_of_name;
    const auto n = std::min({static_cast<std::size_t>(std::max(numst, 0)), stnam.size(), ssz.size(), stelst.size(),
                             elad.size()});
    for (std::size_t i = 0; i < n; ++i) {
        if (stelst[i] != 'k' || ssz[i] < 0) continue;
        const auto size = static_cast<std::size_t>(ssz[i]);
        // first counts from 0. Raising elad to at least 1 keeps the value from going negative
        // before the cast; for an empty set the position is not used at all.
        const auto first = static_cast<std::size_t>(std::max(elad[i], 1) - 1);
        // The reader of the element names has checked their positions.
        if (size > 0 && (elad[i] < 1 || first + size > stel.size())) continue;
        const set_view here{static_cast<std::int32_t>(i + 1), stnam[i].full(), stel.subspan(size > 0 ? first : 0, size)};
        // The first set of a name stays in the map and later ones are compared with it alone,
        // which is enough because sets equal to the first are equal to each other.
        const auto [at, fresh] = first_of_name.try_emplace(folded(here.name), here);
        if (fresh) continue;
        const set_view& other = at->second;
        std::string problem;
        if (other.elements.size() != here.elements.size())
            problem = "E-The " + described(here) + " has " + std::to_string(size) + " elements, but the " +
                      described(other) + " of the same name has " + std::to_string(other.elements.size());
        else if (!same_elements(here, other))
            problem = "E-The " + described(here) + " has other element names than the " + described(other) +
                      " of the same name";
        if (!problem.empty()) sl4::stop(routine, problem, et_message);
    }
}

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
    // next is the start of the current variable's sets in vcstn. With vcnind 2, 0, 1 the variables
    // take entries 0 and 1, none, and entry 2.
    std::size_t next = 0;
    for (std::size_t v = 0; v < n; ++v) {
        // This n is the variable's argument count and hides the outer n, the variable count, which
        // the loop condition still uses.
        const auto n = static_cast<std::size_t>(vcnind[v]);
        if (next + n > vcstn.size()) sl4::stop(routine, "E-Set number out of range in header \"VCAR\"", et_message);
        const std::span<const std::int32_t> sets = vcstn.subspan(next, n);
        next += n;
        for (const std::int32_t s : sets)
            if (s < 1 || s > numst) sl4::stop(routine, "E-Set number out of range in header \"VCAR\"", et_message);
        // Sizes 2 and 3 call for 6 components, no arguments for 1.
        if (product_of_sizes(sets, ssz, var[v]) != vectle[v])
            sl4::stop(routine,
                      "E-Component count of variable " + var[v].str() + " differs from its argument sets",
                      et_message);
    }
}
