#include "core/zq_callinfo.h"

namespace zq_callinfo {

// Placeholder until the stack is built.
void callinfo_push(std::string_view, std::int32_t) {}
void callinfo_pop(std::string_view, std::int32_t) {}

}  // namespace zq_callinfo
