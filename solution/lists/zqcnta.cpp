/*
 * Splits a component number into element positions by repeated division. Products of the leading
 * set sizes are built first; the zero-based number is then divided by them from the last argument
 * down, each remainder going on to the argument before. A failure part way leaves the later
 * positions already stored in arg.
 */
#include "solution/lists/zqcnta.h"

#include <array>
#include <cstdlib>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_output.h"
#include "hartext/text_fields.h"

namespace {

constexpr std::string_view name = "ZQCNTA";

// Products of set sizes are held in 64 bits and kept within +-2^31: a
// divisor beyond every component number gives the same quotient 0, and
// seven sizes multiplied in full could pass even 64 bits.
constexpr std::int64_t product_bound = std::int64_t{1} << 31;

std::int64_t bounded_product(std::int64_t p, std::int32_t size)
{
    // Both factors are at most 2^31 in size, so q stays within 2^62 and cannot overflow before it
    // is bounded.
    const std::int64_t q = p * size;
    if (q > product_bound) return product_bound;
    if (q < -product_bound) return -product_bound;
    return q;
}

void stop(std::string_view message, platform::ftext& errmes)
{
    text_fields::stop_with(name, message, termination::et_internal, errmes);
}

void report_too_big(std::int32_t cmpno, std::int32_t narg, std::int64_t q, std::int32_t last_size)
{
    zq_output::zq_to_out_8("t", 0, "CMPNO=", m_str::str_from_int(cmpno), ", NARG=", m_str::str_from_int(narg),
                           ", N1=", m_str::str_from_re(static_cast<float>(q)), ", SETSZ(NARG)=",
                           m_str::str_from_re(static_cast<float>(last_size)));
}

}  // namespace

void zqcnta(std::int32_t cmpno, std::int32_t narg, std::int32_t, std::span<const std::int32_t> setsz,
            std::span<std::int32_t> arg, platform::ftext& errmes)
{
    if (narg > 7) {
        stop("E-NARG too big", errmes);
        return;
    }
    if (narg < 1) return;
    const auto n = static_cast<std::size_t>(narg);
    if (setsz.size() < n || arg.size() < n) {
        stop("E-SETSZ or ARG shorter than NARG", errmes);
        return;
    }
    std::array<std::int64_t, 8> p{1};
    for (std::size_t j = 1; j <= n; ++j) p[j] = bounded_product(p[j - 1], setsz[j - 1]);
    std::int64_t r = std::int64_t{cmpno} - 1;
    // For cmpno 6 and sizes 2, 3, r starts at 5: dividing by 2 gives position 3 and leaves 1,
    // which divided by 1 gives position 2.
    for (std::size_t i = n; i >= 1; --i) {
        const std::int64_t div = p[i - 1];
        if (div < 1) {
            stop("E-Cannot divide by DIV here", errmes);
            return;
        }
        const std::int64_t q = r / div;
        if (i == n && q >= setsz[n - 1]) {
            report_too_big(cmpno, narg, q, setsz[n - 1]);
            stop("E-CMPNO too big", errmes);
            return;
        }
        // Division truncates towards zero, so cmpno 0 with sizes 2, 3 first gives position 1 and
        // remainder -1, and is caught only at the first argument.
        if (q + 1 < 1 || q + 1 > setsz[i - 1]) {
            stop("E-Argument out of range", errmes);
            return;
        }
        arg[i - 1] = static_cast<std::int32_t>(q + 1);
        r %= div;
    }
}
