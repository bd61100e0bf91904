// The solution-file fixture builder: one plain description of a model and of
// the results of one simulation, written as a ".sl4" solution file in either
// storage form, and the tables a reader must get from it, derived here from
// the description alone (never through the readers).
//
//   solution_fixture::model m = solution_fixture::named_model("sets35");
//   solution_fixture::options o;
//   o.form = "4b";
//   o.stel = false;                        // E003, E005 instead of STEL
//   solution_fixture::write_solution(m, o, dir / "sets35.sl4");
//   const solution_fixture::expected_tables t = solution_fixture::expect(m, o);
//   // t.elad == {0, 0, 1, 0, 5}, t.sizestel == 6
//
// Numbering is that of the readers' tables: sets, variables, components and
// arguments count from 1. A component c of a variable over sets of sizes s1,
// s2, ... stands for the element positions (e1, e2, ...) with
// c = 1 + (e1-1) + s1*(e2-1) + s1*s2*(e3-1) + ...
//
// The builder refuses a description it cannot write as asked (a component
// list naming a component outside its variable, result vectors of the wrong
// length, a set past 999 with E-headers, ...) by throwing
// std::invalid_argument with the reason; everything the description allows
// that a reader should refuse (negative sizes, odd CINA letters, lists out of
// order, missing or replaced headers) is written as given.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace solution_fixture {

// ---- the description ---------------------------------------------------------

struct set_desc {
    std::string name;                   // STNM, 12 characters on file
    std::int32_t size = 0;              // SSZ / STSZ; may be 0 or negative
    std::string label;                  // STLB, 80 characters
    char status = 'u';                  // ELST: 'k' names known, 'u' unknown
    char type = 'n';                    // STTP
    std::vector<std::string> elements;  // 'k' sets of size >= 0: size names (12 characters on file)
};

// Set `small` (1-based) is a subset of set `big`: position p of the small
// set is p + offset in the big one (SSIO), or map[p-1] (the entries of SSMP
// for this record; SSMS, the start in SSMP, is derived).
struct subset_desc {
    std::int32_t small = 0;
    std::int32_t big = 0;
    std::int32_t offset = 0;
    std::vector<std::int32_t> map;
};

struct variable_desc {
    std::string name;                // VARS, 15 characters
    std::vector<std::int32_t> args;  // argument set numbers (VCAR), 0 to 7 of them
    std::string label;               // VCLB, 80 characters
    char status = 'n';               // VCST, closure status
    char change_type = 'p';          // VCTP: 'p' percentage change, 'c' ordinary change
    char vpqt = 'p';                 // VPQT code ("ha" only)
    char levels = 'n';               // LVOK flag: 'y' the levels values of this variable are on file
};

// A component list as the description gives it: per variable, its component
// numbers in the list, in the order they are written. The flat list on file
// holds the entries of the variables whose count is between 0 and vectle
// exclusive (a variable with all its components stores only the count).
using members = std::vector<std::vector<std::int32_t>>;

struct subtotal_desc {
    std::string description;    // STDS, or the 77 characters of the "4b" description record
    members components;         // the subtotal's component list (hhhC/hhhL, or its "4b" block)
    std::vector<float> values;  // one per cumulatively retained endogenous component (CMND order)
};

struct model {
    std::vector<set_desc> sets;
    std::vector<subset_desc> subsets;
    std::vector<variable_desc> variables;

    // The six component lists; an empty members (no entries at all) means
    // "no component of any variable".
    members orex, ornd, shck, cmnd, inex, innd;
    std::vector<float> shocks;  // SHOC: one per SHCK component, in list order

    std::string cina = "yn";  // CINA, two letters written as given
    float uvalue = 0.1f;      // UVAL
    std::string model_name = "TESTMODL";  // MODL: name (8 in "4b"), version, identifier (60 in "4b")
    std::int32_t model_version = 1;
    std::string model_id = "Fixture model";
    std::vector<std::string> description;  // VDSC lines, 79 characters on file

    std::vector<float> cums;                 // CUMS: one per CMND component; written when CINA's first letter is y or b
    std::vector<subtotal_desc> subtotals;    // written when CINA's first letter is b or s
    std::vector<std::vector<float>> individual;  // one column per INEX component (INEX order), INND count values each;
                                                 // written when CINA's second letter is y
    bool levels = false;        // LVOK, LEVB, LEVA (and the levels blocks)
    bool lv61 = true;           // with levels: LV61 and, in "4b", STLV; false: the older form, the levels as
                                // the three subtotals of STLS (CINA "bn", no subtotals of the model's own)
    std::vector<float> pre, post;  // LEVB, LEVA: one per component of the variables whose levels flag is 'y'

    std::vector<std::string> ncvr;  // stored text NCVR, one string per line; none when empty

    // The program's stamps, right after XXWT, each left out when empty: the
    // creation information, XXCR (program and release texts) and XXCD (time
    // and date), 70 characters each; the time-date stamp XXTT, 40 characters.
    std::vector<std::string> creation;  // none, or the three texts
    std::string stamp;
};

// ---- how it is written ---------------------------------------------------------

struct options {
    std::string form = "ha";              // "ha" or "4b"
    std::int32_t nsub1 = 1;               // "ha": subtotals per hhhC/hhhL/hhhS array (NS1A)
    std::int32_t nper = 1;                // "ha": individual columns per hhhI array (INC1)
    bool elad = true;                     // write ELAD
    bool stel = true;                     // STEL; false ("4b" only): one E-header per 'k' set of size >= 0
    bool xxwt = true;                     // "4b": write XXWT "4b" first ("ha" always has XXWT "ha" first)
    std::int32_t items_per_record = 0;    // "4b": elements per array record; 0 all in one record
    bool description_prefix = true;       // "4b": subtotal description records begin with the 4 blanks
    std::vector<std::string> omit;        // headers left out ("4b": "SHOC" leaves out the shock array)
    std::map<std::string, std::string> replace;  // header -> bytes written instead of all its records
                                                 // (its name record included), unframed
};

// Writes the solution file (replacing a file of that name). Throws
// std::invalid_argument for a description that cannot be written as asked,
// std::runtime_error when the file cannot be written.
void write_solution(const model& m, const options& o, const std::filesystem::path& path);

// ---- what a reader must find ----------------------------------------------------

// A component list as the readers hold it (numcom, totlis, list).
struct component_list {
    std::vector<std::int32_t> numcom;
    std::int32_t totlis = 0;
    std::vector<std::int32_t> list;
};
component_list to_component_list(const model& m, const members& list);

// The tables of the model description, the size-pass counts and flags, and
// what avsl reports, as a reader of the written file must get them.
struct expected_tables {
    // size pass (rdneqsl)
    std::int32_t nvar = 0;
    std::int32_t nvarstn = 0;  // entries of VCAR
    std::int32_t maxncp = 0;   // largest vectle (0 without variables); also rdvars' mmaxle
    bool stav = true;
    std::int32_t numst = 0;
    std::int32_t numstel = 0;  // element names counted by zqhmel
    bool stelav = false;
    bool vcalav = false;
    bool ssinav = false;
    std::int32_t numss = -1;  // -1 without subset headers
    std::int32_t nssmp = 0;

    // variables
    std::vector<std::string> var;  // names cut/padded to 15
    std::vector<std::int32_t> vectle, vcnind, vcstn, vcstnp;
    std::vector<std::string> vclb;  // 80
    std::string vcstat, vctp, vpqt, vclvc1;
    std::int32_t ncol = 0;

    // sets and subsets
    std::vector<std::string> stnam, stlb;  // 12, 80
    std::vector<std::int32_t> ssz, elad;   // elad as written (ELAD) or as the reader computes it
    bool eladfound = false;
    std::string stelst, sttp;
    std::vector<std::string> stel;  // 12 each
    std::int32_t sizestel = 0;
    std::vector<std::int32_t> ssltsn, ssbgsn, ssios, ssmpst, ssmp;

    // the six lists on file
    component_list orex, ornd, shck, cmnd, inex, innd;
    std::int32_t tshock = 0;

    // results (avsl and the counts of the results headers)
    bool ind = false, cum = false, sub = false, arelev = false, lv61 = false;
    std::string lvhead = "STLS";
    std::int32_t nsubto = 0;            // subtotals avsl reports (0 in the older levels form)
    std::int32_t nsubto_on_file = 0;    // blocks under STLS ("4b") / arrays of hhhS columns ("ha")
    std::int32_t nlevelssolutions = 0;
    std::int32_t totcumretendog = 0;
    std::int32_t tcre = 0, tire = 0, nind = 0, tlval = 0;
    std::vector<float> linear;  // the linear column: ncol values (shock, 0, cumulative total or 1.0E10)
};
expected_tables expect(const model& m, const options& o);

// The columns chosen for rdssl4 and the lists kept (members over the
// variables; an empty members keeps the whole list on file).
struct column_choice {
    bool individual = false;   // itbans 'i' or 'b' with mode 'a' or 'n'
    bool totals = true;        // itbans 't' or 'b'
    bool getlev = false;       // the three levels columns instead of the subtotals
    bool chrespcifchvar = false;
    members kept_inex, kept_innd, kept_cmnd;
};

struct expected_columns {
    std::vector<float> allsol;            // the compacted columns, one after another
    std::int32_t nsubtoread = 0;
    std::string sbtset;                   // 'y'/'n', ncol per subtotal (or levels) column
    std::vector<std::string> sbtdes;      // 77 each
    component_list last_subtotal;         // sbtcom, tsubli, sbtlis of the last one read
    std::int32_t tiexke = 0, tindke = 0, tcndke = 0;
};
expected_columns expect_columns(const model& m, const options& o, const column_choice& c);

// 100 * (post - pre) / pre with the undefined value 1.0E10 where it cannot be
// computed, in 4-byte reals as the levels readers compute it.
float percent_change(float pre, float post);
inline constexpr float undefined_value = 1.0E10f;

// ---- pieces shared by the writers and the expectations ----------------------------

// Problems that keep the description from being a consistent model (sizes of
// the result vectors, element names, list entries, set numbers); empty for a
// model every reader must accept. The writers write an inconsistent model as
// given where its layout allows, so that readers can be tested on it.
std::vector<std::string> problems(const model& m);

// Components per variable: the product of its argument set sizes, a negative
// size counting as 0.
std::vector<std::int32_t> vectles(const model& m);
// The text cut or blank-padded to n characters.
std::string fixed(std::string_view text, std::size_t n);
// The subtotal blocks held under STLS: the model's subtotals, or in the older
// levels form the three levels columns; and the three blocks of STLV.
std::vector<subtotal_desc> stls_blocks(const model& m);
std::vector<subtotal_desc> levels_blocks(const model& m);
// Whether the header is written (not left out by the options).
bool written(const options& o, std::string_view header);

// ---- models ----------------------------------------------------------------------

// The named models (see model_names()): "tiny" (2 sets, 3 variables one of
// them a scalar), "sets35" (5 sets, sets 3 and 5 'k' of sizes 4 and 2),
// "sim" (the bundled example: 4 sets, a subset, 6 variables, totals and 2
// subtotals), "levels" (LV61 levels of two variables), "levels_old" (levels
// as the three subtotals of STLS), "subsets" (subsets with offsets and maps,
// a set of size 0, 7 arguments, 7 individual columns, the stored text NCVR).
// Throws std::invalid_argument for another name.
model named_model(std::string_view name);
std::vector<std::string> model_names();

// A small valid model with results, all from one seed (same seed, same model).
struct random_limits {
    std::int32_t max_sets = 5;
    std::int32_t max_set_size = 4;
    std::int32_t max_variables = 6;
    std::int32_t max_args = 3;
    std::int32_t max_subtotals = 4;
};
model random_model(std::uint32_t seed, const random_limits& limits = {});

// Fills the results of a model whose description and lists are given: shocks,
// cumulative totals, subtotal values, individual columns and levels, with
// values drawn from the seed, sized from the lists.
void fill_results(model& m, std::uint32_t seed);

}  // namespace solution_fixture
