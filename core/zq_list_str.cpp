/*
 * Gives callers plain functions for lists of text values over the shared growable-list templates.
 * Values going in are rebuilt from their characters first, so an entry does not depend on the
 * caller's object. Top and pop share one helper that answers an empty list with an empty text.
 */
#include "core/zq_list_str.h"

#include <string>

namespace zq_list_str {

namespace {

namespace common = zq_list_common;

constexpr common::bounds_report report{true, "", "entry out of bounds", "", ""};

// The last entry, or an empty `str` for an empty list.
m_str::str last_or_empty(const list_str& list)
{
    // Must come before the size test, so that a list never created is not answered as an empty
    // one.
    common::require_created(list.list_size);
    if (list.list_size == 0) return m_str::str("");
    return common::last_entry(list);
}

}  // namespace

list_str create_list_str(std::int32_t volume, std::string_view lname)
{
    list_str list;
    common::create(list, volume, lname);
    return list;
}

// The new text is complete before the template runs, so val may itself be an entry of this list.
void list_str_append(list_str& list, const m_str::str& val) { common::append(list, m_str::str(val.view())); }

void list_str_insert(list_str& list, const m_str::str& val, std::int32_t pos)
{
    common::insert(list, m_str::str(val.view()), pos, report);
}

void list_str_set(list_str& list, const m_str::str& val, std::int32_t pos)
{
    common::set(list, m_str::str(val.view()), pos, report);
}

m_str::str list_str_get(const list_str& list, std::int32_t pos) { return common::get(list, pos, report); }

m_str::str list_str_top(const list_str& list) { return last_or_empty(list); }

m_str::str list_str_pop(list_str& list)
{
    // The entry is taken out before it is dropped; the size test then keeps drop_last away from an
    // empty list.
    m_str::str last = last_or_empty(list);
    if (list.list_size > 0) common::drop_last(list);
    return last;
}

void list_str_delete(list_str& list, std::int32_t pos) { common::remove(list, pos, report); }

std::int32_t list_str_size(const list_str& list) { return list.list_size; }

void list_str_clear(list_str& list) { common::clear(list); }

void list_str_destroy(list_str& list) { common::destroy(list, false); }

// Entries a, b, c with ',' give "a,b,c". An empty entry still gets its separators, so a, empty, b
// gives "a,,b"; an empty list gives an empty text.
m_str::str join_list_str(const list_str& list, char separator)
{
    common::require_created(list.list_size);
    std::string joined;
    for (std::int32_t i = 0; i < list.list_size; ++i) {
        if (i > 0) joined += separator;
        joined += list.list_p[static_cast<std::size_t>(i)].view();
    }
    return m_str::str(std::move(joined));
}

void change_volume(list_str& list, std::int32_t newsize) { common::change_volume(list, newsize); }

}  // namespace zq_list_str
