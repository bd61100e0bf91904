// The one check of the tables of services that a lower folder declares and a
// higher one fills at start-up (files/har_services.h, runctl/runctl_services.h):
// an entry used before it was installed ends the run as an internal error
// naming it.
#pragma once

#include <string>
#include <string_view>

#include "core/termination.h"

namespace service_table {

// The entry, or null after the internal-error stop naming it (the stop
// returns only in recovery mode or under an ignorable-error marker). kind
// names the table's services in the message ("Header-array").
template <class Function>
Function* entry(Function* function, std::string_view table_name, std::string_view kind, std::string_view name)
{
    if (function == nullptr)
        termination::error_stop(table_name,
                                "E-" + std::string(kind) + " service " + std::string(name) +
                                    " used before it was installed",
                                termination::et_internal);
    return function;
}

}  // namespace service_table
