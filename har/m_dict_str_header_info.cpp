/*
 * Rebinds the caller's pointer to a fresh dictionary; other holders of the old one keep it.
 */
#include "har/m_dict_str_header_info.h"

namespace m_dict_str_header_info {

void dict_str_header_info_init(dict_str_header_info_ptr& dict, std::optional<std::int32_t> volume,
                               std::optional<std::string_view> dname, std::optional<bool> ordered)
{
    // Released before the new one is built, so dict stays null if construction throws.
    dict.reset();
    dict = std::make_shared<dict_str_header_info>(volume.value_or(25), dname.value_or("UNKNOWN"),
                                                  ordered.value_or(false));
}

}  // namespace m_dict_str_header_info
