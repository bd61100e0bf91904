// Harness actions of the manual references.
#include <cstdint>
#include <iostream>
#include <string>

#include "harness.h"
#include "manref/zqmanref.h"
#include "platform/ftext.h"

namespace {

// "manreftt ID OLDTEXT [ID OLDTEXT ...]": prints each reference in turn.
harness::registrar manreftt_action("manreftt", [](const std::vector<std::string>& args) -> int {
    platform::ftext errmes(80);
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) zqmanref::manreftt(args[i], args[i + 1], errmes);
    return 0;
});

// "manreftt-off ID OLDTEXT": prints a reference with the table switched off.
harness::registrar manreftt_off_action("manreftt-off", [](const std::vector<std::string>& args) -> int {
    platform::ftext errmes(80);
    zqmanref::use_zqmanref = false;
    zqmanref::manreftt(args.at(0), args.at(1), errmes);
    return 0;
});

// "manrefr2l ID OLDTEXT MAXLL MARGIN1 MARGIN2": the two returned lines
// between bars, each with its returned length.
harness::registrar manrefr2l_action("manrefr2l", [](const std::vector<std::string>& args) -> int {
    platform::ftext errmes(80);
    platform::ftext line1(79);
    platform::ftext line2(79);
    std::int32_t len1 = 0;
    std::int32_t len2 = 0;
    zqmanref::manrefr2l(args.at(0), args.at(1), std::stoi(args.at(2)), std::stoi(args.at(3)), line1, len1,
                        std::stoi(args.at(4)), line2, len2, errmes);
    std::cout << len1 << " |" << line1.full() << "|\n" << len2 << " |" << line2.full() << "|\n";
    return 0;
});

std::int32_t table_count = 0;
std::int32_t table_date = 0;

// "manref-table COUNT DATE ID": the compiled-in columns with another count
// and date, then a reference to ID.
harness::registrar table_action("manref-table", [](const std::vector<std::string>& args) -> int {
    table_count = std::stoi(args.at(0));
    table_date = std::stoi(args.at(1));
    zqmanref::table_source source = zqmanref::builtin_source();
    source.count = [](std::int32_t& n) { n = table_count; };
    source.date = [](std::int32_t& date) { date = table_date; };
    zqmanref::set_table_source(source);
    platform::ftext errmes(80);
    zqmanref::manreftt(args.at(2), "(old text)", errmes);
    return 0;
});

}  // namespace
