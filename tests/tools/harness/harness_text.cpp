// Harness actions for the text value and the message writer.
#include <string>

#include "core/m_str.h"
#include "core/zq_dict_str_int.h"
#include "core/zq_list_str.h"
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

// "list_get POS": entry POS of the list "abc" holding a, b and c.
harness::registrar list_get_action("list_get", [](const std::vector<std::string>& args) -> int {
    if (args.size() != 1) return 2;
    auto list = zq_list_str::create_list_str(20, "abc");
    for (const char* v : {"a", "b", "c"}) zq_list_str::list_str_append(list, m_str::str(v));
    zq_output::zq_to_out_1("t", 0, zq_list_str::list_str_get(list, std::stoi(args[0])));
    return 0;
});

// "dict_get KEY": the value of KEY in a dictionary holding only "Known".
harness::registrar dict_get_action("dict_get", [](const std::vector<std::string>& args) -> int {
    if (args.size() != 1) return 2;
    auto dict = zq_dict_str_int::create_dict(25, "d");
    zq_dict_str_int::dict_str_int_set(dict, m_str::str("Known"), 7);
    zq_output::zq_to_out_1("t", 0, m_str::str_from_int(zq_dict_str_int::dict_str_int_get(dict, m_str::str(args[0]))));
    return 0;
});

}  // namespace
