// Harness actions for the text value and the message writer.
#include <string>

#include "core/m_str.h"
#include "core/zq_output.h"
#include "harness.h"

namespace {

// "say MODE UNIT TEXT": writes TEXT through the message writer.
harness::registrar say_action("say", [](const std::vector<std::string>& args) -> int {
    if (args.size() != 3) return 2;
    zq_output::zq_to_out_1(args[0], std::stoi(args[1]), m_str::str(args[2]));
    return 0;
});

// "int_text VALUE FORMAT": prints the decimal text of VALUE in FORMAT.
harness::registrar int_text_action("int_text", [](const std::vector<std::string>& args) -> int {
    if (args.size() != 2) return 2;
    zq_output::zq_to_out_3("t", 0, "[", m_str::str_from_int(std::stoi(args[0]), args[1]), "]");
    return 0;
});

}  // namespace
