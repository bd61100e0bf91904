// The one design of the library's named, growable lists (of strings, of
// integers, of references to 32-character texts): an array of slots whose
// length is the capacity, a count of entries, and a name for the messages.
// Positions run from 1; a list never created (or destroyed) has size -1; the
// capacity doubles when an entry is added to a full list.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/m_str.h"

namespace zq_list_common {

template <class Entry>
struct growable_list {
    std::vector<Entry> list_p;  // slots; its length is the capacity
    std::int32_t list_size = -1;
    m_str::str list_name;

    std::int32_t capacity() const { return static_cast<std::int32_t>(list_p.size()); }
};

// How a list reports a position out of bounds: the list of strings first
// writes a terminal line naming the list; each operation has its stop text
// (empty: a stop without a text).
struct bounds_report {
    bool writes_line;
    std::string_view insert_stop;
    std::string_view set_stop;
    std::string_view delete_stop;
    std::string_view get_stop;
};

// Stops with "list is not initialized" for a list never created.
void require_created(std::int32_t list_size);
// Reports the position and ends the run.
[[noreturn]] void out_of_bounds(bool writes_line, std::string_view operation, std::string_view stop_text,
                                const m_str::str& name, std::int32_t pos, std::int32_t size);
// "WARNING: list is not in use check code for destructor " on the terminal.
void out_of_use_warning();
// The capacity after doubling; a list of capacity 0 grows to 1.
std::int32_t doubled(std::int32_t list_size);

template <class Entry>
void create(growable_list<Entry>& list, std::int32_t volume, std::string_view lname)
{
    list.list_p = std::vector<Entry>(static_cast<std::size_t>(std::max(volume, 0)));
    list.list_size = 0;
    list.list_name = m_str::str(lname);
}

// Replaces the slot array by one of newsize slots, moving entries 1..size in.
template <class Entry>
void change_volume(growable_list<Entry>& list, std::int32_t newsize)
{
    std::vector<Entry> slots(static_cast<std::size_t>(newsize));
    std::move(list.list_p.begin(), list.list_p.begin() + list.list_size, slots.begin());
    list.list_p = std::move(slots);
}

template <class Entry>
void grow_if_full(growable_list<Entry>& list)
{
    if (list.list_size >= list.capacity()) change_volume(list, doubled(list.list_size));
}

template <class Entry>
void check_pos(const growable_list<Entry>& list, std::int32_t pos, std::int32_t last, bool writes_line,
               std::string_view operation, std::string_view stop_text)
{
    if (pos < 1 || pos > last) out_of_bounds(writes_line, operation, stop_text, list.list_name, pos, list.list_size);
}

template <class Entry>
void append(growable_list<Entry>& list, Entry value)
{
    require_created(list.list_size);
    grow_if_full(list);
    list.list_p[static_cast<std::size_t>(list.list_size)] = std::move(value);
    ++list.list_size;
}

template <class Entry>
void insert(growable_list<Entry>& list, Entry value, std::int32_t pos, const bounds_report& report)
{
    require_created(list.list_size);
    check_pos(list, pos, list.list_size + 1, report.writes_line, "Insert", report.insert_stop);
    grow_if_full(list);
    const auto at = list.list_p.begin() + (pos - 1);
    std::move_backward(at, list.list_p.begin() + list.list_size, list.list_p.begin() + list.list_size + 1);
    *at = std::move(value);
    ++list.list_size;
}

template <class Entry>
void set(growable_list<Entry>& list, Entry value, std::int32_t pos, const bounds_report& report)
{
    require_created(list.list_size);
    check_pos(list, pos, list.list_size, report.writes_line, "Set", report.set_stop);
    list.list_p[static_cast<std::size_t>(pos - 1)] = std::move(value);
}

template <class Entry>
const Entry& get(const growable_list<Entry>& list, std::int32_t pos, const bounds_report& report)
{
    require_created(list.list_size);
    check_pos(list, pos, list.list_size, report.writes_line, "Get", report.get_stop);
    return list.list_p[static_cast<std::size_t>(pos - 1)];
}

template <class Entry>
void remove(growable_list<Entry>& list, std::int32_t pos, const bounds_report& report)
{
    require_created(list.list_size);
    check_pos(list, pos, list.list_size, report.writes_line, "Delete", report.delete_stop);
    const auto at = list.list_p.begin() + (pos - 1);
    std::move(at + 1, list.list_p.begin() + list.list_size, at);
    --list.list_size;
    list.list_p[static_cast<std::size_t>(list.list_size)] = Entry();
}

template <class Entry>
const Entry& last_entry(const growable_list<Entry>& list)
{
    return list.list_p[static_cast<std::size_t>(list.list_size - 1)];
}

template <class Entry>
void drop_last(growable_list<Entry>& list)
{
    list.list_p[static_cast<std::size_t>(list.list_size - 1)] = Entry();
    --list.list_size;
}

// The stops of the lists of integers and of 32-character texts, which write
// no line; their top and pop of an empty list stop with "list out of bounds".
inline constexpr bounds_report value_list_report{false, "entry out of bounds", "entry out of bounds",
                                                 "entry out of bounds", "list_get out of bounds"};
void require_entries(std::int32_t list_size);

template <class Entry>
Entry value_top(const growable_list<Entry>& list)
{
    require_created(list.list_size);
    require_entries(list.list_size);
    return last_entry(list);
}

template <class Entry>
Entry value_pop(growable_list<Entry>& list)
{
    Entry last = value_top(list);
    drop_last(list);
    return last;
}

template <class Entry>
void clear(growable_list<Entry>& list)
{
    if (list.list_size < 0) return;
    std::fill(list.list_p.begin(), list.list_p.begin() + list.list_size, Entry());
    list.list_size = 0;
}

// Back to the not-created state; a list never created writes the destructor
// warning when warn_unused is set.
template <class Entry>
void destroy(growable_list<Entry>& list, bool warn_unused)
{
    if (list.list_size < 0) {
        if (warn_unused) out_of_use_warning();
        return;
    }
    std::vector<Entry>().swap(list.list_p);
    list.list_name.destroy();
    list.list_size = -1;
}

}  // namespace zq_list_common
