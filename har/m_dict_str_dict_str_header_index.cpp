#include "har/m_dict_str_dict_str_header_index.h"

namespace m_dict_str_dict_str_header_index {

void dict_str_dict_str_header_index_init(dict_str_dict_str_header_index_ptr& dict,
                                         std::optional<std::int32_t> volume,
                                         std::optional<std::string_view> dname, std::optional<bool> ordered)
{
    dict.reset();
    dict = std::make_shared<dict_str_dict_str_header_index>(volume.value_or(25), dname.value_or("UNKNOWN"),
                                                            ordered.value_or(false));
}

}  // namespace m_dict_str_dict_str_header_index
