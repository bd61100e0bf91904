// The choice dialogues run through the library harness on its small model
// (p with 8 components, x with 4, y with 2, the macro gdp): answers replayed
// from a Stored-input file, the whole terminal text compared with a golden
// file checked by hand, and the exit code. A run that stops shows its
// message and error return in the golden text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"

namespace {

struct dialogue_case {
    const char* name;                // golden file under choice/
    std::vector<std::string> steps;  // harness steps, after the Stored input
    std::string answers;             // the Stored-input file; none when empty
    int code;
};

dialogue_case dialogue(const char* name, std::vector<std::string> steps, std::string answers = "", int code = 0)
{
    return {name, std::move(steps), std::move(answers), code};
}

void PrintTo(const dialogue_case& c, std::ostream* os) { *os << c.name; }

class ChoiceDialogue : public testing::TestWithParam<dialogue_case> {};

TEST_P(ChoiceDialogue, TerminalTextMatches)
{
    const dialogue_case& c = GetParam();
    testsupport::temp_dir dir;
    std::vector<std::string> argv{HARNESS_BIN, "choice"};
    if (!c.answers.empty()) {
        testsupport::write_file(dir / "answers.sti", c.answers);
        argv.push_back("sti:answers.sti");
    }
    argv.insert(argv.end(), c.steps.begin(), c.steps.end());
    const auto r = testsupport::run(argv, dir.path());
    EXPECT_EQ(r.exit_code, c.code) << r.out << r.err;
    testsupport::expect_golden(std::string("choice/") + c.name + ".txt", r.out);
}

std::string case_name(const testing::TestParamInfo<dialogue_case>& info) { return info.param.name; }

// chssl4 steps: REPORT:MODE:ITBCHO:CUMANS:INDIVC:INDSBT:IEXCHO:IENDCH:CENDCH;
// the file's lists are INEX 2 of x's 4, INND 5 of p's 8 with all of x and
// gdp, CMND every component.
INSTANTIATE_TEST_SUITE_P(
    Solutions, ChoiceDialogue,
    testing::Values(
        dialogue("report_both", {"chssl4:y:n:b:y:y:-:a:a:a"}),
        dialogue("report_individual_only", {"chssl4:y:n:b:n:y:-:a:a:a"}),
        dialogue("report_cumulative_only", {"chssl4:y:n:b:s:n:-:a:a:a"}),
        dialogue("report_both_mode_a", {"chssl4:y:a:b:b:y:-:a:a:a"}),
        dialogue("report_none", {"chssl4:y:n:b:n:n:-:a:a:a"}, "", 1),
        dialogue("report_cina_n_blank", {"chssl4:y:n:b:n:-:-:a:a:a"}, "", 1),
        dialogue("choice_none", {"chssl4:n:a:b:n:-:-:a:a:a"}, "", 1),
        dialogue("choice_bad_kind", {"chssl4:n:a:x:y:y:-:a:a:a"}, "", 1),
        dialogue("choice_all_kept", {"chssl4:n:a:b:y:y:-:a:a:a"}),
        dialogue("choice_individual_only", {"chssl4:n:t:t:n:y:i:a:a:a"}),
        dialogue("choice_cumulative_only", {"chssl4:n:t:i:y:n:-:a:a:a"}),
        dialogue("choice_it_t", {"chssl4:n:t:it:y:y:-:a:a:a"}, "t\n"),
        dialogue("choice_it_i", {"brief", "chssl4:n:t:it:y:y:-:a:a:a"}, "I\n"),
        dialogue("choice_its_s", {"chssl4:n:t:its:y:y:-:n:a:a"}, "x\ns\n"),
        dialogue("choice_subtotal_question", {"chssl4:n:t:b:y:y:-:a:a:a"}, "i\n"),
        dialogue("choice_its_batch_refused", {"batch", "chssl4:n:t:its:y:y:-:a:a:a"}, "x\n", 1),
        dialogue("choice_report_reused", {"chssl4:n:t:b:y:y:n:a:a:a"})),
    case_name);

// Solution files of the fixture builder's models: the availability and the
// retained lists read back, then both calls as the main program makes them.
INSTANTIATE_TEST_SUITE_P(
    Files, ChoiceDialogue,
    testing::Values(dialogue("file_sim_ha", {"file:sim:ha"}),
                    dialogue("file_subsets_ha", {"file:subsets:ha"}),
                    dialogue("file_subsets_4b", {"file:subsets:4b"}),
                    dialogue("file_cina_n_blank", {"file:sim:4b:n "}, "", 1)),
    case_name);

// chss steps: GLOBAN:OLDLIST; the old lists are "mixed" (5 of p's 8, all
// of x, gdp), "nomacro" (3 of p's 8, all of x), "whole" and "empty".
INSTANTIATE_TEST_SUITE_P(
    Menu, ChoiceDialogue,
    testing::Values(
        dialogue("all_silent", {"record", "chss:a:mixed"}),
        dialogue("none_silent", {"chss:n:mixed"}),
        dialogue("macros_silent", {"record", "chss:m:mixed"}),
        dialogue("menu_all", {"record", "chss:Lamn1fsw:mixed"}, "a\n"),
        dialogue("menu_macros", {"chss:Lamn1fsw:mixed"}, "M\n"),
        dialogue("menu_none", {"record", "chss:Lamn1fsw:mixed"}, "n\n"),
        dialogue("menu_which_then_all", {"chss:wa:mixed"}, "w\na\n"),
        dialogue("menu_brief", {"brief", "chss:Lamn1fsw:mixed"}, "x\na\n"),
        dialogue("menu_brief_too_wide", {"brief", "width:73", "chss:Lamn1fsw:mixed"}, "", 4),
        dialogue("menu_without_lists", {"chss:na:whole"}, "\na\n"),
        dialogue("menu_batch_refused", {"batch", "chss:an:mixed"}, "L\n", 1),
        dialogue("menu_macros_refused_again", {"chss:ma:nomacro"}, "m\na\n"),
        dialogue("menu_macros_refused_batch", {"batch", "chss:ma:nomacro"}, "m\n", 1),
        dialogue("empty_list_stop", {"chss:a:empty"}, "", 1),
        dialogue("empty_list_menu_stop", {"batch", "chss:Lam:empty"}, "", 1),
        dialogue("empty_list_none_permitted", {"chss:Lamn:empty"}, "a\n"),
        dialogue("macros_none_stop", {"chss:m:nomacro"}, "", 1),
        dialogue("macros_and_which_stop", {"chss:mw:nomacro"}, "w\nm\n", 1),
        dialogue("which_alone_refused", {"chss:w:mixed"}, "", 1),
        dialogue("unknown_letter_refused", {"chss:ax:mixed"}, "", 1)),
    case_name);

// The command lists of "L": a, s, m, w, c, f, q and help.
INSTANTIATE_TEST_SUITE_P(
    Lists, ChoiceDialogue,
    testing::Values(
        dialogue("lists_issue_example", {"chss:Lan:mixed"}, "\na p x\nc\nf\n"),
        dialogue("lists_issue_example_brief", {"brief", "chss:Lan:mixed"}, "\na p x\nc\nf\n"),
        dialogue("lists_finish_first", {"chss:Ln:mixed"}, "\nf\n"),
        dialogue("lists_finish_first_refused", {"chss:La:mixed"}, "\nf\na\n"),
        dialogue("lists_commands", {"record", "chss:Lamn1fsw:mixed"}, "\nA x p\n m\nn\nm\nw\nc\nf\n"),
        dialogue("lists_some", {"chss:La:mixed"}, "\ns p\n2\n2 8\nc\nf\n"),
        dialogue("lists_argument_list", {"chss:La:mixed"}, "\na (COM)\nc\nf\n"),
        dialogue("lists_help", {"chss:Ln:mixed"}, "\n?\n?a\n? s w f q m c ?\n? as\nzz\n\nzz\nn\nf\n"),
        dialogue("lists_quit_recovery", {"chss:Lan:mixed"}, "L\na x\nq\nn\nq\ny\nn\n"),
        dialogue("lists_quit_batch", {"batch", "chss:La:mixed"}, "\nq\n", 1),
        dialogue("lists_unknown_batch", {"batch", "chss:La:mixed"}, "\n f\n", 1),
        dialogue("lists_single_letter", {"chss:L:mixed"}, "a gdp\nf\n")),
    case_name);

// "1" and "f": named variables; "s": some components of each variable.
INSTANTIATE_TEST_SUITE_P(
    Pickers, ChoiceDialogue,
    testing::Values(
        dialogue("one_other_case", {"record", "chss:1n:mixed"}, "1\nGDP\n"),
        dialogue("one_not_in_list", {"chss:1n:mixed"}, "1\ny\nn\n"),
        dialogue("few_three", {"record", "chss:Lamn1fsw:mixed"}, "f\n3\np\nx\ngdp\n"),
        dialogue("few_repeated", {"chss:fa:mixed"}, "f\n3\np\nx\nX\na\n"),
        dialogue("few_repeated_batch", {"batch", "chss:fa:mixed"}, "f\n2\np\nP\n", 1),
        dialogue("few_unknown_batch", {"batch", "chss:f:mixed"}, "2\np\nzz\n", 1),
        dialogue("few_count_batch", {"batch", "chss:f:mixed"}, "4\n", 1),
        dialogue("few_none_available", {"chss:fn:empty"}, "f\nn\n"),
        dialogue("few_none_available_batch", {"batch", "chss:fn:empty"}, "f\n", 1),
        dialogue("some_full", {"record", "chss:s:mixed"}, "w\na\nn\na\n"),
        dialogue("some_brief_numbers", {"brief", "chss:s:mixed"}, "s\n2\n4 6\nn\nn\n"),
        dialogue("some_asked_again", {"chss:s:mixed"}, "s\n1\n3\nw\ns\n1\n4\nn\nn\n"),
        dialogue("some_batch_refused", {"batch", "chss:s:mixed"}, "s\n1\n3\n", 1),
        dialogue("some_none_refused", {"chss:s:mixed"}, "n\nn\nn\na\nn\nn\n")),
    case_name);

}  // namespace
