#include "solution/model/sbset.h"

#include <algorithm>

#include "core/zq_checks.h"
#include "solution/lists/bounds.h"
#include "solution/lists/component_lists.h"

void vlset(std::int32_t ntot, std::int32_t nset, std::int32_t value, std::int32_t, std::int32_t,
           std::span<const std::int32_t> list, std::int32_t& nlistu, std::span<std::int32_t> setval,
           platform::ftext& errmes)
{
    if (nset > ntot) return;
    bounds::le(ntot, bounds::size_of(setval), "E 1 110", errmes);
    if (nset == ntot) {
        std::fill_n(setval.begin(), std::max(ntot, 0), value);
        return;
    }
    if (nset <= 0) return;
    bounds::le(std::int64_t{nlistu} + nset, bounds::size_of(list), "E 1 120", errmes);
    for (std::int32_t k = 1; k <= nset; ++k) {
        const std::int32_t c = list[static_cast<std::size_t>(nlistu + k - 1)];
        bounds::le(1, c, "E 1 130", errmes);
        bounds::le(c, ntot, "E 1 140", errmes);
        setval[static_cast<std::size_t>(c - 1)] = value;
    }
    nlistu += nset;
}

namespace {

// Whether the k entries of the sub list from subpos are those of the big
// list from bigpos, in increasing order and within 1..n: the usual case of a
// column whose kept components are all those on file. Each then gets one
// flag, a 1, as the entry by entry marking below gives. Any other lists, and
// lists too short, take that marking, with its checks.
bool same_increasing(std::span<const std::int32_t> big, std::int32_t bigpos, std::span<const std::int32_t> sub,
                     std::int32_t subpos, std::int32_t k, std::int32_t n)
{
    if (std::int64_t{bigpos} + k > bounds::size_of(big) || std::int64_t{subpos} + k > bounds::size_of(sub)) return false;
    const std::int32_t* const b = big.data() + bigpos;
    const std::int32_t* const s = sub.data() + subpos;
    const auto count = static_cast<std::size_t>(k);
    // A kept list that shares its source's entries is the big list itself.
    return component_lists::increasing_within(b, count, n) && (b == s || std::equal(b, b + count, s));
}

// Writes the flags into fun, which are made in order from its first entry.
// With ones_unwritten, flags of 1 are only counted while every flag so far
// is 1, and written when the first 0 follows them: when all are 1, fun is
// never touched.
class flag_writer {
public:
    flag_writer(std::span<std::int32_t> fun, bool ones_unwritten) : fun_(fun), pending_(ones_unwritten) {}

    // Flags at..at+n-1 (0-based) set to value.
    void fill(std::int32_t at, std::int32_t n, std::int32_t value)
    {
        if (n <= 0 || (pending_ && value == 1)) return;
        if (pending_) std::fill_n(fun_.begin(), at, 1);
        pending_ = false;
        std::fill_n(fun_.begin() + at, n, value);
    }

private:
    std::span<std::int32_t> fun_;
    bool pending_;
};

}  // namespace

void sbset(std::int32_t number, std::span<const std::int32_t> maxnum, const component_lists::list_view& biglist,
           std::int32_t mmlist, const component_lists::list_view& sublist, sized_table<std::int32_t> funs,
           std::int32_t& tbigse, std::int32_t& tsubse, sized_table<std::int32_t> work, platform::ftext& errmes,
           bool ones_unwritten)
{
    const auto [bignum, tbigli, biglis] = biglist;
    const auto [subnum, tsubli, sublis] = sublist;
    const std::int32_t maxfun = funs.capacity();
    const std::span<std::int32_t> fun = funs.values();
    const std::int32_t dmwork = work.capacity();
    const std::span<std::int32_t> workin = work.values();
    bounds::le(number, std::min({bounds::size_of(maxnum), bounds::size_of(bignum), bounds::size_of(subnum)}),
               "E 3 100", errmes);
    bounds::le(maxfun, bounds::size_of(fun), "E 3 101", errmes);
    bounds::le(dmwork, bounds::size_of(workin), "E 3 102", errmes);
    const auto big = biglis.first(static_cast<std::size_t>(std::clamp<std::int64_t>(
        std::min<std::int64_t>(mmlist, tbigli), 0, bounds::size_of(biglis))));
    const auto sub = sublis.first(static_cast<std::size_t>(std::clamp<std::int64_t>(
        std::min<std::int64_t>(mmlist, tsubli), 0, bounds::size_of(sublis))));
    tbigse = 0;
    tsubse = 0;
    std::int32_t bigpos = 0;
    std::int32_t subpos = 0;
    flag_writer flags(fun, ones_unwritten);
    for (std::size_t v = 0; v < static_cast<std::size_t>(std::max(number, 0)); ++v) {
        const std::int32_t n = maxnum[v];
        if (bignum[v] == 0) {
            // No flags for this variable; its sub-list entries are passed
            // over, so that the next variable's entries are its own.
            if (subnum[v] > 0 && subnum[v] < n) subpos += subnum[v];
            continue;
        }
        tstlei(n, dmwork, "E 3 110", errmes);
        if (bignum[v] == n && (subnum[v] == n || subnum[v] == 0)) {
            // The whole variable on both lists, or on the big one alone: its
            // flags are all 1 or all 0, written straight.
            if (std::int64_t{tbigse} + n > maxfun) tstlei(maxfun + 1, maxfun, "E 3 120", errmes);
            const bool kept = subnum[v] == n && n > 0;
            flags.fill(tbigse, n, kept ? 1 : 0);
            tbigse += std::max(n, 0);
            if (kept) tsubse += n;
            continue;
        }
        const std::int32_t k = bignum[v];
        if (k > 0 && k < n && subnum[v] == k && std::int64_t{tbigse} + k <= maxfun &&
            same_increasing(big, bigpos, sub, subpos, k, n)) {
            flags.fill(tbigse, k, 1);
            tbigse += k;
            tsubse += k;
            bigpos += k;
            subpos += k;
            continue;
        }
        std::fill_n(workin.begin(), std::max(n, 0), 0);
        vlset(n, bignum[v], -1, mmlist, tbigli, big, bigpos, workin, errmes);
        vlset(n, subnum[v], 1, mmlist, tsubli, sub, subpos, workin, errmes);
        for (std::size_t c = 0; c < static_cast<std::size_t>(std::max(n, 0)); ++c) {
            if (workin[c] == 0) continue;
            ++tbigse;
            if (tbigse > maxfun) tstlei(tbigse, maxfun, "E 3 120", errmes);
            flags.fill(tbigse - 1, 1, workin[c] == -1 ? 0 : 1);
            if (workin[c] == 1) ++tsubse;
        }
    }
}
