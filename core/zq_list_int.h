// Named growable list of 4-byte integers. Positions out of bounds, and top
// or pop of an empty list, stop the run with a text.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/zq_list_common.h"

namespace zq_list_int {

using list_int = zq_list_common::growable_list<std::int32_t>;

list_int create_list_int(std::int32_t volume = 20, std::string_view lname = "UKNOWN");
void list_int_append(list_int& list, std::int32_t val);
void list_int_insert(list_int& list, std::int32_t val, std::int32_t pos);
void list_int_set(list_int& list, std::int32_t val, std::int32_t pos);
std::int32_t list_int_get(const list_int& list, std::int32_t pos);
std::int32_t list_int_top(const list_int& list);
std::int32_t list_int_pop(list_int& list);
void list_int_delete(list_int& list, std::int32_t pos);
std::int32_t list_int_size(const list_int& list);
void list_int_clear(list_int& list);
void list_int_destroy(list_int& list);
void change_volume(list_int& list, std::int32_t newsize);

}  // namespace zq_list_int
