/*
 * Takes the strings and the first integer out of the data a sub-header holds in memory, giving an
 * empty string or no value when there are none; nothing is read from file here.
 */
#include "har/subheader_values.h"

#include <algorithm>

#include "platform/ftext.h"

namespace subheader_values {

std::vector<m_str::str> strings_of(const header_info_types::header_info& h)
{
    const auto& d = h.in_data;
    std::vector<m_str::str> out;
    if (!d.data_dim) return out;
    // A negative shape size is raised to 0 before the cast, which would otherwise turn it into a
    // huge count.
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(0, data_container_types::shape_size(d.data_dim)));
    if (!d.str_dat().empty()) {
        const std::size_t n = std::min(count, d.str_dat().size());
        out.assign(d.str_dat().begin(), d.str_dat().begin() + static_cast<std::ptrdiff_t>(n));
    } else if (!d.c_dat().empty() && d.c_len > 0) {
        // Only whole strings are taken: with c_len 12, a count of 3 and 30 characters held, the
        // strings at 0 and 12 fit, the third would end at 36, and the result has two.
        const auto len = static_cast<std::size_t>(d.c_len);
        for (std::size_t k = 0; k < count && (k + 1) * len <= d.c_dat().size(); ++k)
            out.emplace_back(platform::ftext::trim_right(std::string_view(d.c_dat().data() + k * len, len)));
    }
    return out;
}

m_str::str first_string(const header_info_types::header_info& h)
{
    auto s = strings_of(h);
    return s.empty() ? m_str::str("") : s.front();
}

std::optional<std::int64_t> first_integer(const header_info_types::header_info& h)
{
    const auto& d = h.in_data;
    if (!d.i_dat().empty()) return d.i_dat().front();
    if (!d.q_dat().empty()) return d.q_dat().front();
    return std::nullopt;
}

}  // namespace subheader_values
