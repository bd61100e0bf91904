/*
 * Supplies the checks, messages and capacity arithmetic behind the list templates, ending the run
 * on misuse so that the templates can index afterwards.
 */
#include "core/zq_list_common.h"

#include <limits>

#include "core/freeform_line.h"
#include "platform/process_end.h"
#include "platform/units.h"

namespace zq_list_common {

void require_created(std::int32_t list_size)
{
    // Size 0 is a valid empty list; -1 marks one not created.
    if (list_size < 0) platform::immediate_stop("list is not initialized");
}

void out_of_bounds(bool writes_line, std::string_view operation, std::string_view stop_text,
                   const m_str::str& name, std::int32_t pos, std::int32_t size)
{
    if (writes_line) {
        freeform::line()
            .text(operation)
            .text(" List '")
            .text(name.view())
            .text("' out of bounds at pos ")
            .number(pos)
            .text(" size=")
            .number(size)
            .write();
    }
    if (!stop_text.empty()) platform::immediate_stop(stop_text);
    // Flushed before the process ends so that the line written above is not lost.
    platform::units::flush(platform::units::stdout_unit);
    platform::end_process(4);
}

void require_entries(std::int32_t list_size)
{
    if (list_size == 0) platform::immediate_stop("list out of bounds");
}

void out_of_use_warning() { freeform::line().text("WARNING: list is not in use check code for destructor ").write(); }

std::int32_t doubled(std::int32_t list_size)
{
    // Tested before multiplying, as signed overflow is undefined: 1073741823 still doubles to
    // 2147483646, one more stops.
    if (list_size > std::numeric_limits<std::int32_t>::max() / 2)
        platform::immediate_stop("Integer overflow when calculating the amount of memory to allocate");
    return std::max(2 * list_size, 1);
}

}  // namespace zq_list_common
