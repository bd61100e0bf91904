// The inside of RAVLIN's main program: everything the program knows about a
// run, a conversion and a pass, and the phases that work on it.
//
// A run: start-up and command line (ravlin_program_cmdline.cpp), then
// conversions (ravlin_program.cpp). A conversion: options, the solution file
// and the choice of solutions (ravlin_program_read.cpp), then passes: output
// set-up (ravlin_program_setup.cpp), the conversion loop
// (ravlin_program_loop.cpp) and the end of the pass and of the run
// (ravlin_program_end.cpp).
//
// The model of the solution file (solution/model/sl4_model.h) and the
// choice of solutions belong to a conversion: run_conversions keeps one of
// each for both passes, the reading returns the model and the choice returns
// the choice made, and the phases after them take both as arguments. The
// model's tables are std::vectors and raw_tables handed to the readers;
// positions in them are 1-based at the readers' interfaces, as everywhere in
// the library.
#pragma once

#include <cstdint>
#include <new>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

#include "core/zq_output.h"
#include "platform/ftext.h"
#include "platform/raw_table.h"
#include "solution/model/sl4_file.h"
#include "solution/model/sl4_model.h"

namespace ravlin_program {

using platform::ftext;
using platform::raw_table;
using sl4_model::component_list;
using sl4_model::kept_list;

inline constexpr std::string_view version_text = "<RAVLIN   Version 5.60  April 2018>";
inline constexpr float undefined_value = 1.0E10F;

// A table as the readers take it.
template <class T, class A>
std::span<T> sp(std::vector<T, A>& table)
{
    return std::span<T>(table);
}

// A table of the model, the experiment or the solutions that cannot be
// allocated stops the run through the error stop with kind et_allocate, so
// that the registered files are closed by their actions.
[[noreturn]] void allocation_failed();

// The largest table, in bytes, that may be allocated: a larger one fails as
// an allocation the system refuses does. There is no limit unless one is
// set; a harness sets one to run as on a machine of little memory.
void set_table_limit(std::size_t bytes);
// Stops the run as a failed allocation when n entries of size bytes each
// are more than the limit.
void check_table_limit(std::size_t n, std::size_t size);

// Makes n texts of length len (a table: a failed allocation stops the run).
std::vector<ftext> texts(std::int64_t n, std::size_t len);

// Runs make, an allocation of a table: a failure stops the run.
template <class F>
void allocating(F&& make)
{
    try {
        make();
    } catch (const std::bad_alloc&) {
        allocation_failed();
    } catch (const std::length_error&) {
        allocation_failed();
    }
}

// Gives table n entries of value (a failed allocation stops the run).
template <class T, class A>
void allocate(std::vector<T, A>& table, std::size_t n, const std::type_identity_t<T>& value)
{
    check_table_limit(n, sizeof(T));
    allocating([&] { table.assign(n, value); });
}

// Gives a raw table n entries, none of them written (a failed allocation
// stops the run).
template <class T>
void allocate(raw_table<T>& table, std::size_t n)
{
    check_table_limit(n, sizeof(T));
    allocating([&] { table = raw_table<T>(n); });
}

// Gives the free pages of the allocator's heap back to the system.
void trim_heap();

// Asks the system for huge pages over the whole 2 MB pages within
// data..data+bytes (where it has them to give: otherwise nothing changes).
// For a large table that is written in full, each 2 MB then comes into
// memory at one page fault instead of 512. Not for a table written here and
// there: a huge page touched once is resident whole (a table written from
// its start on has at most one such page more in memory than it wrote).
void advise_huge_pages(void* data, std::size_t bytes);

// Ends a table's lifetime: its storage goes back to the system at once
// (assigning {} would keep the capacity, and a table the allocator took from
// its heap, not mapped on its own, stays resident there until the heap is
// trimmed).
template <class T, class A>
void release(std::vector<T, A>& table)
{
    std::vector<T, A>().swap(table);
    trim_heap();
}

// The program's own command-line words.
struct command_line {
    bool alluserinput = false;
    bool mapfileset = false;
    ftext mapfile{512};
    bool subtset = false;
    std::int32_t subtnumber = 0;
    bool sssset = false;
    bool ssset = false;
    bool sseset = false;
    bool shortsseset = false;
    bool alltotsubt = false;
    bool pcset = false;
    bool homoset = false;
    std::int32_t numnonoptions = 0;
};

// One of the program's own command-line words, with its line of the usage
// text. A flag word sets its member of command_line (and prints its notice);
// a key word ("-map=", "-subt=") takes the value after its '='. Every other
// word is a file name.
struct command_word {
    std::string_view word;   // lower case, as the parser compares it
    std::string_view value;  // what a key word's '=' takes ("FILE", "N"); "" for a flag
    bool command_line::*flag;
    void (*take_value)(command_line& c, std::string_view value);
    std::string_view notice;
    std::string_view description;
};
// The program's words, in the order of the usage text.
std::span<const command_word> command_words();
// The words that ask for the usage text when one of them is the only word.
std::span<const std::string_view> help_words();
// A word as the usage text shows it: "-pc", "-map=FILE", "-sti FILE".
std::string shown_word(std::string_view word, std::string_view value);
// The usage text of the command line, every line within 80 columns.
std::string usage_text();
// True when the command line is one help word and nothing else.
bool is_help_request(int argc, const char* const* argv);
// Writes the usage text on standard output: exit code 0, or 1 when it cannot
// be written.
int print_usage();

// Options of a conversion (the option routine's results).
struct options {
    bool dodes = false;
    bool vaiiho = false;
    ftext dftopt{3};
    char datsep = ' ';
    bool neltx = false;
    bool wrsli = false;
    bool sss = false;
    bool shk = false;
    ftext uwhich{4};
    bool shsep = false;
    bool hapsss = false;
    bool ismore = false;
    bool shortsse = false;
    bool chrespcifchvar = false;
};

// The choice of solutions and the columns converted. A conversion's choice
// starts from these values (mode "n", the kinds on offer "b"), made afresh
// by choose_solutions; the passes then move its column range.
struct choice {
    ftext itbans{1};
    ftext itbcho{1, "b"};
    ftext mode{1, "n"};
    ftext indsbt{1};
    std::int32_t subtnumber = 0;
    std::int32_t colsta = 1, colend = 1, indvrq = 0, subtrq = 0;
    std::int32_t n4do = 0;
    ftext whichl{4};
    ftext restp{40};
};

// The running offsets of the conversion loop into the model's kept lists and
// value blocks, past the variables done: norgex into the exogenous list,
// q2usd into the individual value block, q2lstu into the kept individual
// list, cumptr into the cumulative value block, ncenkp into the kept
// cumulative list, absvar the components. The end of a conversion checks
// them against the lists' totals.
struct loop_offsets {
    std::int32_t norgex = 0, q2usd = 0, q2lstu = 0, cumptr = 0, ncenkp = 0, absvar = 0;
};

// The main program's variables.
struct program {
    command_line cml;
    options opt;

    ftext slnsuf{20};
    ftext slnnam{512};
    ftext outnam{512};
    ftext outsuf{20};
    ftext solfil{512};
    std::int32_t slnuni = 0, mapuni = 0, luout = 0, desuni = 0;
    // The solution file as its readers take it: slnuni and the storage form,
    // made once the form is read from the file.
    sl4_file::handle sl4;
    std::string output_name;  // the name the open output file was opened under
    bool oldope = false, newope = false, mapope = false, desope = false;
    char ifmap = 'n';

    // Conversion and pass control.
    std::int32_t npass = 1, kpass = 1;
    bool slskip = false;
    std::int32_t nseplv = -1, nxtsbt = -1, nseprq = -1, nsepdn = -1;
    std::int32_t sscno = 0;
    char char1 = '!';

    // Time-date stamps of the solution file.
    ftext tmdate{40}, tdlnam{70}, tdaxt{40}, lname{70};

    // Text and spreadsheet outputs (ravlin_text*.cpp): the block lines of a
    // spreadsheet mapping file, their line numbers in it and their count, the
    // line limit of the output.
    std::vector<ftext> mapvar;
    std::vector<std::int32_t> mapline;
    std::int32_t nmpvar = 0;
    std::int32_t acrecl = 0;
};

// Whether the run writes the output of the given kind (its default option).
inline bool is_kind(const program& p, std::string_view kind) { return p.opt.dftopt == kind; }
// The short spreadsheet outputs SSS and SHK: spreadsheet text with option
// SSS or SHK. Their flags stay set when SIR or SIC is chosen after them, and
// those outputs are text arrays like any other.
inline bool sss_output(const program& p) { return is_kind(p, "sso") && p.opt.sss; }
inline bool shk_output(const program& p) { return is_kind(p, "sso") && p.opt.shk; }

// Stops the run through the error stop when the main program's error text
// holds an error.
void stop_on_error(std::int32_t kind);
void stop_on_error();
// Stops the run with text and kind.
[[noreturn]] void stop(std::string_view text, std::int32_t kind);
// Writes a message to the terminal and the log.
using zq_output::say;
// A capacity or a product of sizes, refused past the 4-byte range.
std::int32_t capacity(std::int64_t value);

// Phases.
void start_up(program& p, int argc, char** argv);
void analyse_command_line(program& p);
void run_conversions(program& p);
void apply_command_line_options(program& p);
// Opens the solution file, named on the command line or in the dialogue: its
// unit, name and open flag are the program's.
void open_solution_file(program& p);
// The model of the open solution file: its sizes, model description,
// experiment, levels flags (with the options' levels choice), subtotal
// descriptions and sets, with the tables sized for them. A damaged file stops
// the run with its message.
sl4_model::model read_model(const program& p);
// The choice of solutions from the model read (on the command line or in
// the dialogue): the kept lists and the solution tables of the model are
// filled for it, and the choice made is returned.
choice choose_solutions(const program& p, sl4_model::model& t);
// The chosen columns of the solution file into the model's solution tables;
// the choice's mode settles on the subtotal chosen, its levels-file count
// starts again.
void read_chosen_columns(const program& p, sl4_model::model& t, choice& c);
// The columns of one pass: its levels results (the choice's levels file and
// column range) and the shocked components and individual columns expanded
// one per entry.
void prepare_pass_columns(const program& p, sl4_model::model& t, choice& c);
// The output of a pass: on its first file the description file, the
// mapping file (a spreadsheet mapping file sets the model's room for its
// block lines), the choice's column range, the SEP file count and the
// Solution Information file; then the output file opened under its name,
// its head and the head of the summary table. Further SEP and levels files
// take the column range again and open their own file.
void set_up_output(program& p, sl4_model::model& t, choice& c);
// Option WSI: the Solution Information file of the model and the choice,
// once per conversion. The model is not changed; its writer takes the
// tables through views that could write them.
void write_solution_information(const program& p, sl4_model::model& t, const choice& c);
// An existing header mapping file: opened (from -map= or by the dialogue),
// registered, counted and checked against the model's variables; the
// model's table of headers takes the room the file needs.
void open_header_mapping_file(program& p, sl4_model::model& t);
// The header and dimensions the header mapping file gives variable kvar;
// false when the file does not list it. With set information the file's
// dimensions must agree with wrdims/wdims; without, they replace nodims and
// dims.
bool mapped_variable(const program& p, const sl4_model::model& t, const choice& c, std::int32_t kvar, ftext& header,
                     std::int32_t& nodims, std::span<std::int64_t> dims, std::int32_t wrdims,
                     std::span<const std::int64_t> wdims);
void close_solution_before_loop(program& p);
// The conversion loop of a pass: each variable (or each block line of a
// spreadsheet mapping file) gathered into the model's work tables for the
// choice's columns and written to the output. Returns the running offsets
// the walk ended on.
loop_offsets conversion_loop(const program& p, sl4_model::model& t, const choice& c);
// Text and spreadsheet outputs: the spreadsheet mapping file (the model
// takes the room for its block lines), the output file with the record
// length the choice's columns need, and its head.
void spreadsheet_mapping_file(program& p, sl4_model::model& t);
void open_text_output(program& p, const choice& c);
void write_text_head(program& p, const sl4_model::model& t, const choice& ch);
// What follows a pass: the end of the conversion, a further pass (SEP or
// levels files), or a further pass that reads the chosen columns again. It
// counts the SEP files done (rewinding the header mapping file for the next
// one), sets the next file's subtotal number and, for the subtotals after
// the levels files, the choice's column range; after the last levels file
// the model no longer shows levels.
enum class next_pass { none, columns, reread };
next_pass end_of_pass(program& p, sl4_model::model& t, choice& c);
// The end of a conversion: the loop's running offsets checked against the
// model's kept lists for the choice made, the file report, and the output,
// mapping and description files closed.
void end_of_conversion(program& p, const sl4_model::model& t, const choice& c, const loop_offsets& walked);
// Closes the output file (kept); a failed close is a write failure on it.
void close_output(program& p);

// Sum of the first n entries of a table.
std::int64_t total_of(const std::vector<std::int32_t>& table, std::int32_t n);

}  // namespace ravlin_program
