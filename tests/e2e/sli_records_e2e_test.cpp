// The records of the Solution Information file, through the library harness:
// the model description that enwcli writes from a solution file's tables
// (goldens checked by hand against the record layout, the same for both
// storage forms), and the texts that zqdt4b stores on binary files and
// copies back, byte for byte, with every refusal of a bad call or of a
// corrupt stored text by its message and exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/process.h"
#include "tools/solution_fixture/solution_fixture.h"
#include "tools/solution_fixture/solution_fixture_write.h"

namespace {

namespace sf = solution_fixture;
using testsupport::read_file;
using testsupport::run_result;
using testsupport::temp_dir;
using testsupport::write_file;

run_result harness(const temp_dir& dir, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{HARNESS_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::run(argv, dir.path());
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---- models ----

sf::set_desc known_set(const std::string& name, std::vector<std::string> elements, const std::string& label)
{
    const auto n = static_cast<std::int32_t>(elements.size());
    return {name, n, label, 'k', 'n', std::move(elements)};
}

sf::set_desc unknown_set(const std::string& name, std::int32_t size, const std::string& label)
{
    return {name, size, label, 'u', 'n', {}};
}

sf::variable_desc variable(const std::string& name, std::vector<std::int32_t> args, const std::string& label,
                           char status = 'n', char change_type = 'p')
{
    return {name, std::move(args), label, status, change_type, 'p', 'n'};
}

// The closure of the model: the exogenous components of each variable, the
// others endogenous; nothing shocked, no individual columns.
void close(sf::model& m, const sf::members& exogenous)
{
    const std::vector<std::int32_t> vectle = sf::vectles(m);
    const std::size_t n = vectle.size();
    m.orex = exogenous;
    m.orex.resize(n);
    m.ornd.assign(n, {});
    for (std::size_t v = 0; v < n; ++v)
        for (std::int32_t c = 1; c <= vectle[v]; ++c)
            if (std::find(m.orex[v].begin(), m.orex[v].end(), c) == m.orex[v].end()) m.ornd[v].push_back(c);
    m.cmnd = m.ornd;
    m.shck = m.inex = m.innd = sf::members(n);
    sf::fill_results(m, 5);
}

// One set COM of three known elements and one variable over it whose
// second component is exogenous.
sf::model example()
{
    sf::model m;
    m.sets = {known_set("COM", {"agric", "manuf", "services"}, "Commodities")};
    m.variables = {variable("x", {1}, "Output by commodity", 'm')};
    close(m, {{2}});
    return m;
}

sf::model empty_model()
{
    sf::model m;
    close(m, {});
    return m;
}

// Sets without element lines: names not known, size 0, a negative size.
sf::model set_kinds()
{
    sf::model m;
    m.sets = {unknown_set("REG", 4, "Regions, names not known"), known_set("NONE", {}, "A known set of size 0"),
              unknown_set("NEG", -3, "A negative size"), known_set("TWO", {"first", "second"}, "Two")};
    m.variables = {variable("z", {}, "A scalar")};
    close(m, {{}});
    return m;
}

// The three closure letters: all exogenous, none, some.
sf::model letters()
{
    sf::model m;
    m.sets = {known_set("COM", {"c1", "c2", "c3"}, "Commodities")};
    m.variables = {variable("all", {1}, "All exogenous", 'x'), variable("none", {1}, "All endogenous"),
                   variable("some", {1}, "Some exogenous", 'm', 'c'), variable("s", {}, "A scalar, exogenous", 'x')};
    close(m, {{1, 2, 3}, {}, {1, 3}, {1}});
    return m;
}

// Exogenous components 1, 2, 3, 7, 9 and 10 of 12.
sf::model runs()
{
    sf::model m;
    std::vector<std::string> names;
    for (int k = 1; k <= 12; ++k) names.push_back("e" + std::to_string(k));
    m.sets = {known_set("TWELVE", names, "Twelve elements")};
    m.variables = {variable("v", {1}, "Runs of exogenous components", 'm')};
    close(m, {{1, 2, 3, 7, 9, 10}});
    return m;
}

// 81 scalar variables, their status letters n, x and B in turn, the change
// types p and c.
sf::model many()
{
    sf::model m;
    sf::members exogenous;
    const std::string status = "nxB";
    for (int k = 1; k <= 81; ++k) {
        const char s = status[static_cast<std::size_t>(k % 3)];
        m.variables.push_back(variable("v" + std::to_string(k), {}, "Variable " + std::to_string(k), s,
                                       k % 2 == 0 ? 'c' : 'p'));
        exogenous.push_back(s == 'n' ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{1});
    }
    close(m, exogenous);
    return m;
}

// Labels that hold the message writer's markers, a backslash and NUL bytes.
sf::model odd_labels()
{
    sf::model m;
    m.sets = {known_set("COM", {"a\\\\nb", std::string("n") + '\0' + "l"}, "Set \\\\n with a marker \\\\b")};
    m.variables = {variable("p", {1}, std::string("A NUL") + '\0' + " here, \\\\t a tab marker"),
                   variable("q", {1}, "! begins like a comment \\ one backslash")};
    close(m, {{}, {1}});
    return m;
}

// ---- enwcli: goldens, the same for both storage forms ----

struct enwcli_case {
    std::string name;
    std::function<sf::model()> model;
    std::vector<std::string> options;
    std::vector<std::string> omit;  // headers left out of the solution file
};

void PrintTo(const enwcli_case& c, std::ostream* os) { *os << c.name; }

const std::vector<enwcli_case>& enwcli_cases()
{
    static const std::vector<enwcli_case> cases{
        {"example", example, {"wrstat=n", "wrss=n"}, {}},
        {"example_all_blocks", example, {"wrss=y"}, {}},
        {"no_sets_no_variables", empty_model, {"wrstat=y", "wrss=y"}, {}},
        {"set_kinds", set_kinds, {"wrss=n"}, {}},
        {"letters", letters, {"wrss=n"}, {}},
        {"letters_svi", letters, {"action=svi", "wrss=n"}, {}},
        {"runs", runs, {"wrss=n"}, {}},
        {"no_closure_status", letters, {"wrss=n"}, {"VCST"}},
        {"many", many, {"wrss=n"}, {}},
        {"subsets", [] { return sf::named_model("subsets"); }, {}, {}},
        {"subsets_wrss_n", [] { return sf::named_model("subsets"); }, {"wrss=n", "wrstat=n"}, {}},
        {"odd_labels", odd_labels, {"wrss=n"}, {}},
    };
    return cases;
}

class enwcli_golden : public ::testing::TestWithParam<enwcli_case> {};

TEST_P(enwcli_golden, records_of_both_forms_match_the_golden)
{
    const enwcli_case& c = GetParam();
    for (const std::string form : {"ha", "4b"}) {
        SCOPED_TRACE(form);
        temp_dir dir;
        sf::options o;
        o.form = form;
        o.omit = c.omit;
        sf::write_solution(c.model(), o, dir / "model.sl4");
        std::vector<std::string> args{"enwcli", "model.sl4", "records.txt"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const run_result r = harness(dir, args);
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        EXPECT_TRUE(has(r.out, "=> errmes=[]")) << r.out;
        testsupport::expect_golden("sli_records/enwcli_" + c.name + ".txt", read_file(dir / "records.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(cases, enwcli_golden, ::testing::ValuesIn(enwcli_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(enwcli, a_nul_byte_is_announced_on_the_terminal_not_in_the_file)
{
    temp_dir dir;
    sf::write_solution(odd_labels(), {}, dir / "model.sl4");
    const run_result r = harness(dir, {"enwcli", "model.sl4", "records.txt", "wrss=n"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, " Found control character NULL in the following line. Replaced them with \xA4\n")) << r.out;
    const std::string records = read_file(dir / "records.txt");
    EXPECT_FALSE(has(records, "Found control character")) << records;
    // The set line and the variable line hold 0xA4; the element name, a
    // record of its own, keeps its byte.
    EXPECT_TRUE(has(records, "    1 p                        2     1 NA NUL\xA4 here, \\\\t a tab marker\n")) << records;
    EXPECT_TRUE(has(records, std::string("\nn\0l         \n", 14))) << records;
}

// "min" with the element names of the direct-access file (records by
// element position: TWO's elements are the first two).
run_result run_min(const temp_dir& dir, const std::string& elements)
{
    sf::write_solution(set_kinds(), {}, dir / "model.sl4");
    write_file(dir / "elements.dat", elements);
    return harness(dir, {"enwcli", "model.sl4", "records.txt", "action=min", "eltun=elements.dat", "wrss=n"});
}

TEST(enwcli, min_reads_the_element_names_from_the_direct_access_file)
{
    temp_dir dir;
    const run_result r = run_min(dir, "FIRST       SECOND      ");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    testsupport::expect_golden("sli_records/enwcli_min.txt", read_file(dir / "records.txt"));
}

TEST(enwcli, min_stops_on_an_element_record_past_the_end_of_its_file)
{
    temp_dir dir;
    const run_result r = run_min(dir, "FIRST       ");
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "**STOP since error during read from unit number")) << r.out;
    EXPECT_TRUE(has(r.out, "(ERROR RETURN FROM ROUTINE:KRGTRC)\n (E-Read error)")) << r.out;
}

struct bad_call {
    std::string name;
    std::vector<std::string> options;
    std::string message;
};

void PrintTo(const bad_call& c, std::ostream* os) { *os << c.name; }

class enwcli_bad_call : public ::testing::TestWithParam<bad_call> {};

// A capacity smaller than what the counts need is a bad call, stopped before
// the table is read past its end.
TEST_P(enwcli_bad_call, stops_as_an_internal_error)
{
    const bad_call& c = GetParam();
    temp_dir dir;
    sf::write_solution(example(), {}, dir / "model.sl4");
    std::vector<std::string> args{"enwcli", "model.sl4", "records.txt"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const run_result r = harness(dir, args);
    EXPECT_EQ(r.exit_code, 4) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "(ERROR RETURN FROM ROUTINE:ENWCLI)\n (" + c.message + ")")) << r.out;
    EXPECT_FALSE(has(r.out, "=> errmes")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(cases, enwcli_bad_call,
                         ::testing::Values(bad_call{"action", {"action=clx"}, "E-Unexpected ACTION"},
                                           bad_call{"mmnst", {"mmnst=0"}, "E-Table position out of range"},
                                           bad_call{"mmel", {"mmel=2"}, "E-Table position out of range"},
                                           bad_call{"mmtvec", {"mmtvec=0"}, "E-Table position out of range"},
                                           bad_call{"dvcstn", {"dvcstn=0"}, "E-Table position out of range"},
                                           bad_call{"mmaxli", {"mmaxli=0"}, "E-Table position out of range"}),
                         [](const auto& info) { return info.param.name; });

TEST(enwcli, a_full_device_is_a_write_error)
{
    temp_dir dir;
    sf::write_solution(example(), {}, dir / "model.sl4");
    const run_result r = harness(dir, {"enwcli", "model.sl4", "/dev/full"});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "** ERROR during write to unit number")) << r.out;
    EXPECT_TRUE(has(r.out, "(ERROR RETURN FROM ROUTINE:ENWCLI)\n (E-WRITE ERROR)")) << r.out;
}

// ---- zqdt4b ----

std::string int32_bytes(std::int32_t v)
{
    std::string out(4, '\0');
    for (std::size_t b = 0; b < 4; ++b) out[b] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * b));
    return out;
}

// The records of a "4b" stored text, as the layout has them: the header
// record, the size record (4 blanks, lines, length) and one record of 4
// blanks and the padded line per line.
std::string size_record(std::int32_t lines, std::int32_t length)
{
    return sf::framed("    " + int32_bytes(lines) + int32_bytes(length));
}

std::string stored_4b(const std::vector<std::string>& lines, std::int32_t length, const std::string& header = "NCVR")
{
    std::string out = sf::framed(header) + size_record(static_cast<std::int32_t>(lines.size()), length);
    for (const std::string& line : lines) out += sf::framed("    " + sf::fixed(line, static_cast<std::size_t>(length)));
    return out;
}

// Fixed-length records of a direct-access file.
std::string direct_records(const std::vector<std::string>& lines, std::size_t length)
{
    std::string out;
    for (const std::string& line : lines) out += sf::fixed(line, length);
    return out;
}

// The "subsets" model (it holds the stored text abc, an empty line, de) as a
// solution file of the form, NCVR replaced by bytes when given.
void write_subsets(const temp_dir& dir, const std::string& form, const std::string& ncvr = "",
                   const std::string& name = "model.sl4")
{
    sf::options o;
    o.form = form;
    if (!ncvr.empty()) o.replace["NCVR"] = ncvr;
    sf::write_solution(sf::named_model("subsets"), o, dir / name);
}

const std::string the_text = "abc\n\nde\n";
const std::string written_back = "abc\n \nde\n";

TEST(zqdt4b, a_text_file_is_stored_in_the_4b_layout_and_written_back)
{
    temp_dir dir;
    write_file(dir / "in.txt", the_text);
    run_result r = harness(dir, {"zqdt4b", "tto4b", "in.txt", "out.4b", "headfd=F"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // The writers leave headfd as it was.
    EXPECT_TRUE(has(r.out, "=> headfd=F totlin=3 errmes=[]")) << r.out;
    EXPECT_EQ(read_file(dir / "out.4b"),
              sf::framed("NCVR") + size_record(3, 3) + sf::framed("    abc") + sf::framed("       ") +
                  sf::framed("    de "));
    write_file(dir / "sif.txt", "#NCVARIABLES\n");
    r = harness(dir, {"zqdt4b", "4btot", "sif.txt", "out.4b", "headfd=F"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "=> headfd=T totlin=3 errmes=[]")) << r.out;
    EXPECT_EQ(read_file(dir / "sif.txt"), "#NCVARIABLES\n" + written_back);
}

// What the Solution Information file's writer does: the stored text NCVR of
// a solution file appended to its file, with the action of the file's form;
// nothing at all when the file has no NCVR.
TEST(zqdt4b, ncvr_of_a_solution_file_is_appended_in_both_forms)
{
    struct source {
        sf::model model;
        std::string result, appended;
    };
    for (const source& s : {source{sf::named_model("subsets"), "=> headfd=T totlin=3 errmes=[]", written_back},
                            source{example(), "=> headfd=F totlin=-7 errmes=[]", ""}}) {
        for (const auto& [form, action] : {std::pair{"4b", "4btot"}, std::pair{"ha", "hatot"}}) {
            SCOPED_TRACE(std::string(form) + " " + s.result);
            temp_dir dir;
            sf::options o;
            o.form = form;
            sf::write_solution(s.model, o, dir / "model.sl4");
            write_file(dir / "sif.txt", "#NCVARIABLES\n");
            const run_result r = harness(dir, {"zqdt4b", action, "sif.txt", "model.sl4"});
            ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
            EXPECT_TRUE(has(r.out, s.result)) << r.out;
            EXPECT_EQ(read_file(dir / "sif.txt"), "#NCVARIABLES\n" + s.appended);
        }
    }
}

// The stored text of both forms of a solution file to each target, and
// from each source to each form and back.
TEST(zqdt4b, round_trips_through_every_action)
{
    const std::vector<std::string> lines{"abc", "", "de"};
    for (const std::string form : {"4b", "ha"}) {
        SCOPED_TRACE(form);
        temp_dir dir;
        write_subsets(dir, form);
        const auto run_ok = [&](const std::vector<std::string>& args) {
            const run_result r = harness(dir, args);
            EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
            EXPECT_TRUE(has(r.out, "totlin=3 errmes=[]")) << r.out;
        };
        run_ok({"zqdt4b", form + "tod", "lines.dat", "model.sl4", "lldaf=10"});
        EXPECT_EQ(read_file(dir / "lines.dat"), direct_records(lines, 10));
        run_ok({"zqdt4b", form + "tot", "lines.txt", "model.sl4"});
        EXPECT_EQ(read_file(dir / "lines.txt"), written_back);
        run_ok({"zqdt4b", "tto" + form, "lines.txt", "from_text.bin"});
        run_ok({"zqdt4b", "dto" + form, "lines.dat", "from_direct.bin", "lldaf=10", "totlin=3"});
        run_ok({"zqdt4b", form + "tod", "back.dat", "from_direct.bin", "lldaf=10"});
        EXPECT_EQ(read_file(dir / "back.dat"), direct_records(lines, 10));
        run_ok({"zqdt4b", form + "tot", "back.txt", "from_text.bin"});
        EXPECT_EQ(read_file(dir / "back.txt"), written_back);
        if (form == "4b") {
            EXPECT_EQ(read_file(dir / "from_text.bin"), stored_4b(lines, 3));
            EXPECT_EQ(read_file(dir / "from_direct.bin"), stored_4b(lines, 3));
            run_ok({"zqdt4b", "4bto4b", "model.sl4", "copy.4b"});
            EXPECT_EQ(read_file(dir / "copy.4b"), stored_4b(lines, 3));
        }
    }
}

// The character header of the "ha" form: one string per line of the line
// length, the long name chosen by the header name.
TEST(zqdt4b, the_ha_form_is_one_character_header_with_its_long_name)
{
    struct named {
        std::string header, lname;
    };
    for (const named& n : {named{"KRFL", "Lines of the KORVA Input file"}, named{"CMDF", "Lines of the Command file"},
                           named{"STFL", "Lines of the STI file used to run KORVA"},
                           named{"MINE", "[Written by ZQDT4B]"}}) {
        SCOPED_TRACE(n.header);
        temp_dir dir;
        write_file(dir / "in.txt", " lead\ntrail   \n\n");
        run_result r = harness(dir, {"zqdt4b", "ttoha", "in.txt", "out.har", "header=" + n.header});
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        r = harness(dir, {"ha-text", "out.har", n.header});
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        EXPECT_TRUE(has(r.out, "=> type=c strings=3 length=5 lname=[" + n.lname + "]\n=> [ lead]\n=> [trail]\n=> [     ]\n"))
            << r.out;
    }
}

// An empty source gives a stored text of no lines, of length 1, which is
// read back as nothing.
TEST(zqdt4b, an_empty_source_stores_no_lines)
{
    temp_dir dir;
    write_file(dir / "empty.txt", "");
    write_file(dir / "empty.dat", "");
    for (const std::string form : {"4b", "ha"}) {
        SCOPED_TRACE(form);
        for (const std::vector<std::string>& store :
             {std::vector<std::string>{"zqdt4b", "tto" + form, "empty.txt", "empty." + form},
              std::vector<std::string>{"zqdt4b", "dto" + form, "empty.dat", "empty." + form, "lldaf=10", "totlin=0"}}) {
            run_result r = harness(dir, store);
            ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
            EXPECT_TRUE(has(r.out, "=> headfd=T totlin=0 errmes=[]")) << r.out;
            if (form == "4b") {
                EXPECT_EQ(read_file(dir / "empty.4b"), sf::framed("NCVR") + size_record(0, 1));
            } else {
                r = harness(dir, {"ha-text", "empty.ha", "NCVR"});
                EXPECT_TRUE(has(r.out, "=> type=c strings=0 length=1 lname=[[Written by ZQDT4B]]")) << r.out;
            }
            write_file(dir / "back.txt", "");
            r = harness(dir, {"zqdt4b", form + "tot", "back.txt", "empty." + form, "headfd=F"});
            ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
            EXPECT_TRUE(has(r.out, "=> headfd=T totlin=0 errmes=[]")) << r.out;
            EXPECT_EQ(read_file(dir / "back.txt"), "");
        }
    }
}

TEST(zqdt4b, a_line_longer_than_the_work_line_is_cut_to_512)
{
    temp_dir dir;
    std::string long_line;
    for (int k = 0; k < 600; ++k) long_line += static_cast<char>('a' + k % 26);
    write_file(dir / "in.txt", "short\n" + long_line + "\n");
    run_result r = harness(dir, {"zqdt4b", "tto4b", "in.txt", "out.4b"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(read_file(dir / "out.4b"), stored_4b({"short", long_line.substr(0, 512)}, 512));
    r = harness(dir, {"zqdt4b", "4btot", "out.txt", "out.4b"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(read_file(dir / "out.txt"), "short\n" + long_line.substr(0, 512) + "\n");
}

// ---- zqdt4b: refusals ----

struct refusal {
    std::string name;
    std::function<void(const temp_dir&)> prepare;  // the files of the case (the text target holds "kept\n")
    std::vector<std::string> args;
    std::string message;  // the error text of the stop
    int exit_code;
    std::string report = "";  // a line of the error's report
    std::string kept = "kept\n";  // the text target after the stop
};

void PrintTo(const refusal& c, std::ostream* os) { *os << c.name; }

// A solution file whose NCVR is given bytes.
std::function<void(const temp_dir&)> subsets_4b_with(const std::string& ncvr)
{
    return [ncvr](const temp_dir& dir) { write_subsets(dir, "4b", ncvr); };
}

void subsets_4b(const temp_dir& dir) { write_subsets(dir, "4b"); }

void line_of_81(const temp_dir& dir) { write_file(dir / "text.4b", stored_4b({std::string(81, 'x')}, 81)); }

const std::vector<refusal>& refusals()
{
    static const std::vector<refusal> cases{
        {"unexpected_action", subsets_4b, {"zqdt4b", "4btox", "kept.txt", "model.sl4"}, "E-Unexpected ACTION: 4btox", 4},
        {"header_of_3", subsets_4b, {"zqdt4b", "4btot", "kept.txt", "model.sl4", "header=NCV"}, "E-HEADER problem", 4},
        {"header_of_5", subsets_4b, {"zqdt4b", "4btot", "kept.txt", "model.sl4", "header=NCVRS"}, "E-HEADER problem", 4},
        {"lldaf_checked_before_the_header", subsets_4b,
         {"zqdt4b", "4btod", "out.dat", "model.sl4", "lldaf=513", "header=NCV"}, "E-MMLINE is too small", 4},
        {"lldaf_below_1", subsets_4b, {"zqdt4b", "4btod", "out.dat", "model.sl4", "lldaf=0"}, "E-LLDAF is below 1", 4},
        {"totlin_below_0", [](const temp_dir& dir) { write_file(dir / "in.dat", ""); },
         {"zqdt4b", "dto4b", "in.dat", "out.4b", "lldaf=10", "totlin=-1"}, "E-TOTLIN is below 0", 4},
        {"4btot_on_an_ha_file", [](const temp_dir& dir) { write_subsets(dir, "ha"); },
         {"zqdt4b", "4btot", "kept.txt", "model.sl4"}, "E-Stored text is not in the 4b form", 4},
        {"4btod_on_an_ha_file", [](const temp_dir& dir) { write_subsets(dir, "ha"); },
         {"zqdt4b", "4btod", "out.dat", "model.sl4", "lldaf=10"}, "E-Stored text is not in the 4b form", 4},
        {"line_longer_than_lldaf", line_of_81, {"zqdt4b", "4btod", "out.dat", "text.4b", "lldaf=80"},
         "E-LLDAF,MAXL problem", 4},
        {"line_longer_than_512", subsets_4b_with(stored_4b({"x"}, 513)), {"zqdt4b", "4btot", "kept.txt", "model.sl4"},
         "E-MMLINE is too small", 4},
        {"ha_line_longer_than_lldaf", [](const temp_dir& dir) { write_subsets(dir, "ha"); },
         {"zqdt4b", "hatod", "out.dat", "model.sl4", "lldaf=2"}, "E-ChLRead is too large", 4},
        {"negative_line_count", subsets_4b_with(sf::framed("NCVR") + size_record(-1, 3)),
         {"zqdt4b", "4btot", "kept.txt", "model.sl4"}, "E-Bad size record of stored text", 1},
        {"line_count_past_the_file", subsets_4b_with(stored_4b({"abc", "", "de"}, 3).substr(0, 40)),
         {"zqdt4b", "4btot", "kept.txt", "model.sl4"}, "E-Bad size record of stored text", 1},
        {"huge_line_count", subsets_4b_with(sf::framed("NCVR") + size_record(2147483647, 2147483647)),
         {"zqdt4b", "4btot", "kept.txt", "model.sl4"}, "E-Bad size record of stored text", 1},
        {"line_length_0", subsets_4b_with(sf::framed("NCVR") + size_record(0, 0)),
         {"zqdt4b", "4bto4b", "model.sl4", "copy.4b"}, "E-Bad size record of stored text", 1},
        {"short_size_record", subsets_4b_with(sf::framed("NCVR") + sf::framed("    " + int32_bytes(1))),
         {"zqdt4b", "4btot", "kept.txt", "model.sl4"}, "E-Read error", 1, "error during read from unit number"},
        {"short_line_record",
         subsets_4b_with(sf::framed("NCVR") + size_record(2, 3) + sf::framed("    abc" + std::string(10, ' ')) +
                         sf::framed("    d")),
         {"zqdt4b", "4btot", "kept.txt", "model.sl4"}, "E-Read error", 1, "(IOSTAT value is 5016.)", "kept\nabc\n"},
        // The first line record longer than its line, so that the count still
        // fits the file, and the file cut inside the second.
        {"file_cut_inside_a_line_record",
         subsets_4b_with(sf::framed("NCVR") + size_record(2, 3) + sf::framed("    abc" + std::string(40, ' ')) +
                         sf::framed("    def").substr(0, 8)),
         {"zqdt4b", "4btot", "kept.txt", "model.sl4"}, "E-Read error", 1, "(IOSTAT value is 5017.)", "kept\nabc\n"},
        {"full_device", subsets_4b, {"zqdt4b", "4btot", "/dev/full", "model.sl4"}, "E-WRITE ERROR", 1,
         "** ERROR during write to unit number"},
    };
    return cases;
}

class zqdt4b_refusal : public ::testing::TestWithParam<refusal> {};

TEST_P(zqdt4b_refusal, stops_with_its_message_and_exit_code)
{
    const refusal& c = GetParam();
    temp_dir dir;
    c.prepare(dir);
    write_file(dir / "kept.txt", "kept\n");
    const run_result r = harness(dir, c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "(ERROR RETURN FROM ROUTINE:ZQDT4B)\n (" + c.message)) << r.out;
    if (!c.report.empty()) {
        EXPECT_TRUE(has(r.out, c.report)) << r.out;
    }
    EXPECT_FALSE(has(r.out, "=> headfd")) << r.out;
    EXPECT_EQ(read_file(dir / "kept.txt"), c.kept);
}

INSTANTIATE_TEST_SUITE_P(cases, zqdt4b_refusal, ::testing::ValuesIn(refusals()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
