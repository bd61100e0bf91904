/*
 * Adds up, in one pass over the first nvar variables, six totals that start at zero; the first
 * letter of itbans decides whether the individual group ('i'), the cumulative and subtotal group
 * ('t') or both ('b') join the exogenous total.
 */
#include "ravlin/rvcntr.h"

void rvcntr(std::int32_t& norgex, std::int32_t& q2usd, std::int32_t& q2lstu, std::int32_t& cumptr,
            std::int32_t& ncenkp, std::int32_t& absvar, std::span<const std::int32_t> vectle, std::int32_t nvar,
            std::span<const std::int32_t> orexco, std::string_view itbans, std::span<const std::int32_t> indkpc,
            std::span<const std::int32_t> cndkpc, std::int32_t, platform::ftext&)
{
    norgex = q2usd = q2lstu = cumptr = ncenkp = absvar = 0;
    const char kind = itbans.empty() ? ' ' : itbans[0];
    for (std::int32_t k = 0; k < nvar; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const std::int32_t n = vectle[i];
        const std::int32_t e = orexco[i];
        if (e > 0 && e < n) norgex += e;
        if (kind == 'i' || kind == 'b') {
            const std::int32_t m = indkpc[i];
            if (m > 0) {
                q2usd += m;
                // With n = 4, m = 4 adds 4 to q2usd but nothing here, while m = 3 adds 3 to both.
                if (m < n) q2lstu += m;
            }
        }
        if (kind == 'b' || kind == 't') {
            const std::int32_t m = cndkpc[i];
            if (m > 0) {
                cumptr += m;
                if (m < n) ncenkp += m;
            }
            // Grows by n even when m is zero.
            absvar += n;
        }
    }
}
