/*
 * Applies the shared list templates to pointers: texts go in as addresses and come out as
 * 32-character values built by text_of. Deleting, clearing or destroying drops pointers and leaves
 * the caller's texts alone.
 */
#include "core/zq_list_ch32.h"

namespace zq_list_ch32 {

namespace common = zq_list_common;
using common::value_list_report;

namespace {

constexpr std::size_t text_length = 32;

// Slots past the last entry may be null; the position and empty-list checks run first and keep
// them from arriving here.
platform::ftext text_of(const platform::ftext* entry) { return platform::ftext(text_length, entry->full()); }

}  // namespace

list_ch32 create_list_ch32(std::int32_t volume, std::string_view lname)
{
    list_ch32 list;
    common::create(list, volume, lname);
    return list;
}

void list_ch32_append(list_ch32& list, platform::ftext& val) { common::append(list, &val); }
void list_ch32_insert(list_ch32& list, platform::ftext& val, std::int32_t pos)
{
    common::insert(list, &val, pos, value_list_report);
}
void list_ch32_set(list_ch32& list, platform::ftext& val, std::int32_t pos)
{
    common::set(list, &val, pos, value_list_report);
}
platform::ftext list_ch32_get(const list_ch32& list, std::int32_t pos)
{
    return text_of(common::get(list, pos, value_list_report));
}
platform::ftext list_ch32_top(const list_ch32& list) { return text_of(common::value_top(list)); }
// The slot is cleared before the text is read, which works because the popped pointer still refers
// to the caller's text.
platform::ftext list_ch32_pop(list_ch32& list) { return text_of(common::value_pop(list)); }
void list_ch32_delete(list_ch32& list, std::int32_t pos) { common::remove(list, pos, value_list_report); }
std::int32_t list_ch32_size(const list_ch32& list) { return list.list_size; }
void list_ch32_clear(list_ch32& list) { common::clear(list); }
void list_ch32_destroy(list_ch32& list) { common::destroy(list, true); }
// newsize must be at least list_size, since that many entries move into the new slots.
void change_volume(list_ch32& list, std::int32_t newsize) { common::change_volume(list, newsize); }

}  // namespace zq_list_ch32
