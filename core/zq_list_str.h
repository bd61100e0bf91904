// Named growable list of `str` values (copies, owned by the list).
// Out-of-bounds positions write a terminal line naming the list and stop;
// top and pop of an empty list give an empty `str`.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/m_str.h"
#include "core/zq_list_common.h"

namespace zq_list_str {

using list_str = zq_list_common::growable_list<m_str::str>;

list_str create_list_str(std::int32_t volume = 20, std::string_view lname = "UKNOWN");
void list_str_append(list_str& list, const m_str::str& val);
void list_str_insert(list_str& list, const m_str::str& val, std::int32_t pos);
void list_str_set(list_str& list, const m_str::str& val, std::int32_t pos);
m_str::str list_str_get(const list_str& list, std::int32_t pos);
m_str::str list_str_top(const list_str& list);
m_str::str list_str_pop(list_str& list);
void list_str_delete(list_str& list, std::int32_t pos);
std::int32_t list_str_size(const list_str& list);
void list_str_clear(list_str& list);
void list_str_destroy(list_str& list);
// The entries in order with separator between neighbours.
m_str::str join_list_str(const list_str& list, char separator);
void change_volume(list_str& list, std::int32_t newsize);

}  // namespace zq_list_str
