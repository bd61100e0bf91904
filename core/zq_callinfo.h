// The call-information stack of active routines.
#pragma once

#include <cstdint>
#include <string_view>

namespace zq_callinfo {

// Enters a routine; rname's storage is the identity a matching pop must give.
void callinfo_push(std::string_view rname, std::int32_t info_level = 1);
// Leaves a routine; rname must be the same name object as at the push.
void callinfo_pop(std::string_view rname, std::int32_t info_level = 1);

// Pushes a routine's name at construction and pops the same object on every
// return path.
class scope {
public:
    explicit scope(std::string_view rname, std::int32_t info_level = 1)
        : rname_(rname), info_level_(info_level)
    {
        callinfo_push(rname_, info_level_);
    }
    ~scope() { callinfo_pop(rname_, info_level_); }
    scope(const scope&) = delete;
    scope& operator=(const scope&) = delete;

private:
    std::string_view rname_;
    std::int32_t info_level_;
};

}  // namespace zq_callinfo
