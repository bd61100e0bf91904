/*
 * Creates the dictionary of open units through the shared header_dict::init, which lets go of the
 * old one and fills in omitted arguments.
 */
#include "har/m_dict_str_dict_str_header_index.h"

namespace m_dict_str_dict_str_header_index {

void dict_str_dict_str_header_index_init(dict_str_dict_str_header_index_ptr& dict,
                                         std::optional<std::int32_t> volume,
                                         std::optional<std::string_view> dname, std::optional<bool> ordered)
{
    header_dict::init(dict, volume, dname, ordered);
}

}  // namespace m_dict_str_dict_str_header_index
