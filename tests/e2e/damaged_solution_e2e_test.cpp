// RAVLIN on damaged solution files: a count that cannot be right is refused
// with a text that names the header and the count, through the error stop
// with its exit code, before any table is sized by it, and no output is left
// behind. That nothing beyond what the file justifies is asked for is shown
// by running the release binary under a limit of its address space and the
// sanitizer binary under a cap on single allocations: the refusal text comes
// either way, and the sanitizer never reports an over-sized request.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ravlin_e2e.h"
#include "ravlin_models.h"
#include "tools/solution_fixture/solution_fixture_write.h"

namespace {

namespace sf = solution_fixture;
using ravlin_e2e::has;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

constexpr std::uint64_t address_space_limit = 256ULL << 20;

std::string ints(std::initializer_list<std::int32_t> values)
{
    std::string out;
    for (const std::int32_t v : values)
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * b)));
    return out;
}

// One change of a written file: the first run of bytes `from` after the name
// record of `header` becomes `to`.
struct patch {
    std::string header;
    std::string from;
    std::string to;
};

std::string patched(std::string bytes, const patch& p)
{
    const std::string name = sf::framed(p.header);
    const auto at = bytes.find(name);
    if (at == std::string::npos) throw std::runtime_error("no header " + p.header);
    const auto pos = bytes.find(p.from, at + name.size());
    if (pos == std::string::npos) throw std::runtime_error("nothing to patch in " + p.header);
    bytes.replace(pos, p.from.size(), p.to);
    return bytes;
}

// ravlin on in.sl4 with the words, under the memory guard of the build.
testsupport::run_result run_guarded(const std::filesystem::path& dir, const std::vector<std::string>& words)
{
    std::vector<std::string> argv{RAVLIN_BIN, "in.sl4"};
    argv.insert(argv.end(), words.begin(), words.end());
    std::map<std::string, std::string> env{{"OMP_NUM_THREADS", "3"}, {"ZQDIR", ""}};
    std::uint64_t limit = 0;
    if (sanitized) {
        const char* given = std::getenv("ASAN_OPTIONS");
        env["ASAN_OPTIONS"] = std::string(given && *given ? std::string(given) + ":" : "") + "max_allocation_size_mb=64";
    } else {
        limit = address_space_limit;
    }
    testsupport::run_result r = testsupport::run(argv, dir, "", env, limit);
    r.out = ravlin_e2e::scrubbed(r.out, dir);
    return r;
}

struct damage_case {
    const char* name;
    const char* model;
    const char* storage;
    std::vector<patch> patches;
    std::vector<std::string> words;
    int exit_code;
    std::string expected;     // the refusal's text on the terminal
    std::int32_t per_record = 0;  // "4b": array elements per record (0: all in one)
};

std::string names12(std::initializer_list<const char*> names)
{
    std::string out;
    for (const char* n : names) out += (std::string(n) + std::string(12, ' ')).substr(0, 12);
    return out;
}

// The tiny model: variables p (COM x REG, 6 components), x (COM, 2), u (1).
const damage_case damage_cases[] = {
    // The summed component count is negative.
    {"negative_component_count", "tiny", "4b", {{"VARS", ints({6, 2, 1}), ints({6, -8, 1})}}, {}, 1,
     "E-Negative component count -8 of variable x in header \"VARS\""},
    {"negative_component_count", "tiny", "ha", {{"VNCP", ints({6, 2, 1}), ints({6, -8, 1})}}, {}, 1,
     "E-Negative component count -8 of variable x in header \"VNCP\""},
    // A count far beyond the argument sets, which would size the work arrays.
    {"huge_component_count", "tiny", "4b", {{"VARS", ints({6, 2, 1}), ints({536870911, 2, 1})}}, {"-ses"}, 1,
     "E-Component count of variable p differs from its argument sets"},
    {"huge_component_count", "tiny", "ha", {{"VNCP", ints({6, 2, 1}), ints({536870911, 2, 1})}}, {"-ses"}, 1,
     "E-Component count of variable p differs from its argument sets"},
    {"component_count_over_small_sets", "tiny", "4b", {{"VARS", ints({6, 2, 1}), ints({218000000, 2, 1})}}, {"-pc"}, 1,
     "E-Component count of variable p differs from its argument sets"},
    // A count that no argument set bounds ("4b" without the set sizes, the
    // header STSZ renamed) is refused on the list of retained components
    // that disagrees with it (p's count in ORND wants six entries, the flat
    // list holds five) before the tables of that many components are made.
    {"component_count_without_set_sizes", "tiny", "4b",
     {{"VARS", ints({6, 2, 1}), ints({536870911, 2, 1})},
      {"STNM", sf::framed("STSZ"), sf::framed("XTSZ")},
      {"ORND", ints({5, 0, 1}), ints({6, 0, 1})}},
     {}, 4, "(E--TYPE: 4  POSITION: 230)"},
    // A negative argument set size would leave the count unchecked.
    {"negative_argument_set_size", "tiny", "4b",
     {{"VARS", ints({6, 2, 1}), ints({536870911, 2, 1})}, {"STSZ", ints({2, 3}), ints({2, -1})}}, {}, 1,
     "E-Argument set 2 of variable p has the negative size -1"},
    {"negative_argument_set_size", "tiny", "ha",
     {{"VNCP", ints({6, 2, 1}), ints({536870911, 2, 1})}, {"SSZ ", ints({2, 3}), ints({2, -1})}}, {}, 1,
     "E-Argument set 2 of variable p has the negative size -1"},
    // More description lines than the file could hold.
    {"description_lines_beyond_the_file", "tiny", "4b", {{"VDSC", ints({1, 1, 1}), ints({1, 536870912, 1})}}, {}, 1,
     "E-Count out of range in header \"VDSC\": 536870912 items, at most 27 in a file of 2170 bytes"},
    {"description_lines_beyond_the_file", "tiny", "ha", {{"VDSC", ints({2, 1, 79}), ints({2, 536870912, 79})}}, {}, 1,
     "E-Count out of range in header \"VDSC\": 536870912 items, at most 84 in a file of 6677 bytes"},
    // A number of subtotals (sim has 2, beside 24 retained components) that
    // would size the subtotal descriptions.
    {"subtotal_count_beyond_the_file", "sim", "ha", {{"STLS", ints({2, 24}), ints({536870911, 24})}}, {}, 1,
     "E-Count out of range in header \"STLS\": 536870911 items, at most 2362 in a file of 9448 bytes"},
    // The records-to-come counts of an array's records do not run down to 1:
    // OREX's count array over two records says 2, then 5; skipping it to
    // reach the flat list, the record after the 5 must say 4.
    {"records_to_come_not_running_down", "tiny", "4b", {{"OREX", ints({1, 3, 1}), ints({5, 3, 1})}}, {}, 1,
     "E-Records-to-come count 1 in an array record, expected 4", 2},
    // Bytes of the file shown in a message: escaped, never breaking the line.
    {"control_bytes_in_the_storage_form", "tiny", "4b", {{"XXWT", "4b", "\r\n"}}, {}, 4,
     "(E-Unexpected WriteType:\\r\\n)"},
    // Two sets of one name with different elements.
    {"set_name_twice", "sim", "ha", {{"STNM", names12({"COM", "REG"}), names12({"COM", "com"})}}, {}, 1,
     "E-The set \"com\" (set 2) has 2 elements, but the set \"COM\" (set 1) of the same name has 3"},
    {"set_name_twice", "sim", "4b", {{"STNM", names12({"COM", "REG"}), names12({"COM", "com"})}}, {}, 1,
     "E-The set \"com\" (set 2) has 2 elements, but the set \"COM\" (set 1) of the same name has 3"},
    {"set_name_twice_other_elements", "sim", "ha", {{"STNM", names12({"REG", "TRAD"}), names12({"REG", "reg"})}}, {}, 1,
     "E-The set \"reg\" (set 3) has other element names than the set \"REG\" (set 2) of the same name"},
};

TEST(DamagedSolutionFiles, AreRefusedWithTheirReason)
{
    for (const damage_case& c : damage_cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.storage);
        testsupport::temp_dir dir;
        sf::options o;
        o.form = c.storage;
        o.items_per_record = c.per_record;
        sf::write_solution(sf::named_model(c.model), o, dir / "in.sl4");
        std::string bytes = sf::read_all(dir / "in.sl4");
        for (const patch& p : c.patches) bytes = patched(bytes, p);
        sf::write_all(dir / "in.sl4", bytes);
        const auto r = run_guarded(dir.path(), c.words);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
        EXPECT_TRUE(has(r.out, " (ERROR RETURN FROM ROUTINE:")) << r.out;
        EXPECT_TRUE(has(r.out, c.expected)) << c.expected << "\n" << r.out;
        // The whole terminal: the reads' own lines before the refusal stay where they were.
        testsupport::expect_golden("damaged/" + std::string(c.name) + "_" + c.storage + ".txt", r.out);
        EXPECT_FALSE(has(r.out + r.err, "AddressSanitizer")) << r.err;
        EXPECT_EQ(ravlin_e2e::files_in(dir.path()), std::vector<std::string>{"in.sl4"});
    }
}

// A model whose tables cannot be had under the memory limit: the failed
// allocation stops the run through the error stop (so that registered files
// are closed by their actions), not with the run-time's fatal report. Only
// the release binary runs under the limit: the sanitizer's own memory needs
// no address-space limit.
TEST(DamagedSolutionFiles, TablesBeyondTheMemoryLimitStopTheRun)
{
    if (sanitized) GTEST_SKIP() << "the address-space limit is for the release binary";
    sf::model m;
    m.sets = {{"BIG", 60000000, "Sixty million", 'u', 'n', {}}};
    m.variables = {{"v", {1}, "Over the big set", 'n', 'p', 'p', 'n'}};
    m.description = {"Tables too large for the memory limit"};
    for (const std::string storage : {"ha", "4b"}) {
        SCOPED_TRACE(storage);
        testsupport::temp_dir dir;
        sf::options o;
        o.form = storage;
        sf::write_solution(m, o, dir / "in.sl4");
        const auto r = run_guarded(dir.path(), {});
        EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
        EXPECT_TRUE(has(r.out, "Unable to allocate sufficient memory.")) << r.out;
        EXPECT_TRUE(has(r.out, "(E-Insufficient memory)")) << r.out;
        EXPECT_FALSE(has(r.err, "Allocation would exceed memory limit")) << r.err;
        EXPECT_EQ(ravlin_e2e::files_in(dir.path()), std::vector<std::string>{"in.sl4"});
    }
}

}  // namespace
