/*
 * Holds the parts of the hash dictionaries that do not depend on key or value type: the hash of
 * integer keys and the shared messages.
 */
#include "core/zq_dict_common.h"

#include "core/zq_output.h"

namespace zq_dict_common {

std::int64_t joaat_hash_words(const std::vector<std::int32_t>& key)
{
    std::uint32_t h = 0;
    // A negative integer enters as its unsigned pattern, -1 as 4294967295.
    for (std::int32_t x : key) h = m_str::joaat_add(h, static_cast<std::uint32_t>(x));
    return m_str::joaat_finish(h);
}

void not_initialized() { platform::immediate_stop("ERROR: dict is not initialized"); }

void key_not_found()
{
    platform::immediate_stop("ERROR: key not in dict, check before use with the haskey function or provide default");
}

void destroy_notice(const m_str::str& dict_name)
{
    zq_output::zq_to_out_3("t", 0, "Check the code. Tried to destroy ", dict_name.view(), " but it did not exist");
}

}  // namespace zq_dict_common
