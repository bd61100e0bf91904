// The codeword-to-suffix table.
#include "files/zq_file_names.h"

#include <array>
#include <string>

#include "core/termination.h"

namespace {

struct codeword_suffix {
    std::string_view code;
    std::string_view suffix;
};

// In many rows the suffix is not the codeword behind a dot: a table, not a rule.
constexpr std::array<codeword_suffix, 46> suffix_table{{
    {"sln", ".sl4"}, {"eq", ".eq4"}, {"env", ".en4"}, {"lu", ".lu4"}, {"rhs", ".rh4"}, {"lhs", ".lh4"},
    {"sbt", ".sbt"}, {"stp", ".st4"}, {"smd", ".d4t"}, {"pelkov_print", ".vw5"}, {"for", ".for"},
    {"cdc", ".krc"}, {"cds", ".kr7"}, {"csw", ".kr8"}, {"cmw", ".krm"}, {"axs", ".axs"}, {"axt", ".axt"},
    {"qrs", ".qrs"}, {"qrt", ".qrt"}, {"exs", ".exs"}, {"log", ".log"}, {"kor", ".kor"}, {"inf", ".inf"},
    {"rec", ".krr"}, {"inr", ".kr0"}, {"krl", ".krt"}, {"elt", ".kre"}, {"cve", ".kr5"}, {"cnw", ".kr3"},
    {"bcv", ".bcv"}, {"cwk", ".cwk"}, {"swk", ".swk"}, {"pwk", ".pwk"}, {"ewk", ".ewk"}, {"uwk", ".uwk"},
    {"dwk", ".dwk"}, {"iwk", ".iwk"}, {"xac", ".xac"}, {"ud3", ".ud3"}, {"ud4", ".ud4"}, {"ud5", ".ud5"},
    {"ud6", ".ud6"}, {"ud7", ".ud7"}, {"ud8", ".ud8"}, {"ud9", ".ud9"}, {"inx", ".inx"},
}};

}  // namespace

void zqsuf(std::string_view code, platform::ftext& suffix, std::int32_t& lsuf, platform::ftext& errmes)
{
    lsuf = 4;
    // Trailing blanks of the codeword do not count; leading blanks and letter case do.
    const std::string_view word = platform::ftext::trim_right(code);
    for (const codeword_suffix& row : suffix_table) {
        if (row.code == word) {
            suffix = row.suffix;
            return;
        }
    }
    errmes = "E-Unknown codeword: " + std::string(code);
    termination::error_stop("ZQSUF", errmes.full(), termination::et_message);
}
