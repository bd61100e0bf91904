// Named growable list of references to the caller's 32-character texts: the
// caller keeps each text alive, and later changes to it show through the
// list. Positions out of bounds, and top or pop of an empty list, stop the
// run with a text.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/zq_list_common.h"
#include "platform/ftext.h"

namespace zq_list_ch32 {

using list_ch32 = zq_list_common::growable_list<platform::ftext*>;

list_ch32 create_list_ch32(std::int32_t volume = 20, std::string_view lname = "UKNOWN");
void list_ch32_append(list_ch32& list, platform::ftext& val);
void list_ch32_insert(list_ch32& list, platform::ftext& val, std::int32_t pos);
void list_ch32_set(list_ch32& list, platform::ftext& val, std::int32_t pos);
// The 32 characters the entry refers to.
platform::ftext list_ch32_get(const list_ch32& list, std::int32_t pos);
platform::ftext list_ch32_top(const list_ch32& list);
platform::ftext list_ch32_pop(list_ch32& list);
void list_ch32_delete(list_ch32& list, std::int32_t pos);
std::int32_t list_ch32_size(const list_ch32& list);
void list_ch32_clear(list_ch32& list);
void list_ch32_destroy(list_ch32& list);
void change_volume(list_ch32& list, std::int32_t newsize);

}  // namespace zq_list_ch32
