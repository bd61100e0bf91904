/*
 * Gives callers plain functions for lists of 32-bit integers over the shared growable-list
 * templates. Each call works on the list the caller passes in, and no state is kept here. Calls
 * that take a position also hand value_list_report to the template, which uses it for the bounds
 * check; append, top and pop take no position and pass none.
 */
#include "core/zq_list_int.h"

namespace zq_list_int {

namespace common = zq_list_common;
using common::value_list_report;

list_int create_list_int(std::int32_t volume, std::string_view lname)
{
    list_int list;
    common::create(list, volume, lname);
    return list;
}

void list_int_append(list_int& list, std::int32_t val) { common::append(list, val); }
void list_int_insert(list_int& list, std::int32_t val, std::int32_t pos)
{
    common::insert(list, val, pos, value_list_report);
}
void list_int_set(list_int& list, std::int32_t val, std::int32_t pos) { common::set(list, val, pos, value_list_report); }
std::int32_t list_int_get(const list_int& list, std::int32_t pos) { return common::get(list, pos, value_list_report); }
std::int32_t list_int_top(const list_int& list) { return common::value_top(list); }
std::int32_t list_int_pop(list_int& list) { return common::value_pop(list); }
void list_int_delete(list_int& list, std::int32_t pos) { common::remove(list, pos, value_list_report); }
// Reads the count straight from the list, so no check of the list runs here.
std::int32_t list_int_size(const list_int& list) { return list.list_size; }
void list_int_clear(list_int& list) { common::clear(list); }
void list_int_destroy(list_int& list) { common::destroy(list, true); }
void change_volume(list_int& list, std::int32_t newsize) { common::change_volume(list, newsize); }

}  // namespace zq_list_int
