#include "core/zq_output.h"

#include <iostream>

namespace zq_output {

// Placeholder: writes to the terminal with the leading blank.
void zq_to_out_1(std::string_view, std::int32_t, const m_str::str& s1)
{
    std::cout << ' ' << s1.view() << '\n';
}

}  // namespace zq_output
