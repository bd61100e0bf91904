#include "core/termination.h"

#include "core/zq_output.h"
#include "platform/process_end.h"

namespace termination {

// Placeholder: prints the message and ends with the exit code of its kind.
void error_stop(std::string_view caller, std::string_view errmes, std::int32_t error_type,
                std::int32_t, std::int32_t)
{
    zq_output::zq_to_out_1("t", 0, m_str::str(std::string(errmes)));
    zq_output::zq_to_out_1("t", 0, m_str::str("(ERROR RETURN FROM ROUTINE:" + std::string(caller) + ")"));
    platform::end_process(error_type == et_internal ? 4 : 1);
}

void zqstop(platform::ftext& errmes)
{
    platform::end_process(errmes.first() == 'E' ? 1 : 0);
}

void zqwrn(std::string_view, std::int32_t, std::string_view) {}

}  // namespace termination
