// Harness actions for header descriptions and the classic header readers and
// writers on real files.
#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/zq_output.h"
#include "har/har_classic_get.h"
#include "har/har_classic_put.h"
#include "har/har_files.h"
#include "har/read_header_methods.h"
#include "har/zq_header_interface.h"
#include "hardata/har_records.h"
#include "harness.h"
#include "platform/units.h"
#include "runctl/zqrcon.h"

namespace {

// Registers two actions that run the header code on real files over one fixed unit. One prints the
// description, dump and text form of a header in an existing file. The other writes a set of
// character and integer headers, closes the file, opens it again and prints what the readers
// return. Both go through open_unit and close_unit, which keep the header index of the unit in
// step with the open file. The same errmes is passed along through the writers and readers of a
// run.
constexpr std::int32_t unit = 32;

// Returns false before any index is made when the open fails, so callers leave at once without
// close_unit. A fresh file replaces one of the same name; otherwise the file must already exist.
bool open_unit(const std::string& path, bool fresh)
{
    platform::units::open_spec spec;
    spec.name = path;
    spec.status = fresh ? platform::units::file_status::replace : platform::units::file_status::old;
    spec.access = platform::units::file_access::stream;
    spec.form = platform::units::file_form::unformatted;
    if (platform::units::open(unit, spec) != 0) return false;
    if (fresh) har_files::ensure_har_file_index(unit);
    else read_header_methods::create_har_file_index(unit);
    return true;
}

void close_unit()
{
    // The index is kept by unit number and the classic action opens this unit twice, so the index
    // goes before the file is closed.
    har_files::remove_har_file_index(unit);
    platform::units::close(unit);
}

using zq_output::say;

template <class T>
std::string joined(const std::vector<T>& values)
{
    std::string out;
    // The separator depends on out being empty, so 1, 2, 3 gives "1 2 3" without a leading blank,
    // and no values give an empty string.
    for (const auto& v : values) out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

void say_basic(const zqbas1_procedures::tphabasicinfo& b)
{
    // Copied into a vector because joined accepts nothing else.
    std::vector<std::int64_t> sizes(b.sizearrayi8.begin(), b.sizearrayi8.end());
    say("Header \"" + b.header.str() + "\" type " + std::string(b.datatype.full()) + " storage " +
        std::string(b.stmeth.full()) + " version " + std::to_string(b.haversioninteger));
    say("Dimensions " + std::to_string(b.numdims) + ": " + joined(sizes) + " total " +
        std::to_string(b.totalarraysizei8));
    say("Long name \"" + b.longname.str() + "\" string length " + std::to_string(b.stringlength));
    say("Set information " + std::string(m_str::str_from_bool(b.knownumsetandelt).view()) + ", " +
        std::to_string(b.numseteltherei8) + " names of at most " + std::to_string(b.maxlenseteltname));
}

// "hameta FILE HEADER": the description of HEADER of FILE as the classic
// records hold it, its dump and its text form.
harness::registrar hameta_action("hameta", [](const std::vector<std::string>& args) -> int {
    if (args.size() != 2 || !open_unit(args[0], false)) return 2;
    zqbas1_procedures::tphabasicinfo basic;
    zqbas1_procedures::tphasetandeltinfo setel;
    zq_header_interface::translate_header_info(unit, m_str::str(args[1]), std::nullopt, &basic, &setel);
    say_basic(basic);
    platform::ftext errmes(80);
    zqbas1_procedures::dumphaseteltinfo(args[1], setel, errmes);
    say("Text form: " + setel.coeffplusargsasstring.str());
    close_unit();
    return 0;
});

void write_headers(platform::ftext& errmes)
{
    std::vector<platform::ftext> names;
    for (const char* n : {"alpha", "beta", "gamma", "delta"}) names.emplace_back(8, n);
    putcv(unit, "NAMS", names, 4, 2, 3, 5, "Names from the second on", errmes);
    std::vector<std::int32_t> m(20);
    // Each element holds its own position counted from 1, so a value read back shows where it came
    // from: 6 can only be m[5].
    for (std::size_t k = 0; k < m.size(); ++k) m[k] = static_cast<std::int32_t>(k + 1);
    putis(unit, "BLCK", m, 4, 5, 2, 3, 2, 2, "Block of a 4 x 5 matrix", errmes);
    putim(unit, "CORN", m, 4, 5, 2, 3, "Corner of a 4 x 5 matrix", errmes);
    putiv(unit, "XXNB", std::vector<std::int32_t>{4}, 1, 1, 1, 1, "Marker", errmes);
    // Starts at position 18 and takes three values, so 18, 19 and 20 are written and the last one
    // is the final element of m.
    putiv(unit, "IVEC", m, 20, 18, 3, 1, "Last three", errmes);
}

void read_headers(platform::ftext& errmes)
{
    platform::ftext lname(30);
    // The dots are a filler: an element or character that the reader leaves alone still shows as a
    // dot in the printed line.
    std::vector<platform::ftext> names(5, platform::ftext(6, "......"));
    // Asks in lower case for the header that write_headers stored as NAMS.
    getcvc(unit, "nams", names, 5, 2, 0, 5, lname, errmes);
    std::string shown;
    for (const auto& n : names) shown += "[" + std::string(n.full()) + "]";
    say(shown + " \"" + lname.str() + "\"");
    // Twelve elements for a 3 by 4 target, zeroed first so that cells outside the block read print
    // as 0.
    std::vector<std::int32_t> block(12, 0);
    getisc(unit, "BLCK", block, 3, 4, 2, 3, 0, 0, lname, errmes);
    say(joined(block) + " \"" + lname.str() + "\"");
    std::vector<std::int32_t> corner(6, 0);
    getimc(unit, "CORN", corner, 2, 3, 0, 0, lname, errmes);
    say(joined(corner));
    std::vector<std::int32_t> marker(1, 0);
    getimc(unit, "XXNB", marker, 1, 1, 0, 0, lname, errmes);
    say(joined(marker));
    // One element more than the three values written to IVEC, so a slot left unfilled shows as 0.
    std::vector<std::int32_t> vec(4, 0);
    std::int32_t nr = 0;
    std::int32_t nc = 0;
    getivn(unit, "IVEC", vec, 4, 2, nr, nc, lname, errmes);
    say(joined(vec) + " rows " + std::to_string(nr) + " columns " + std::to_string(nc));
}

// "classic FILE ECHO": writes headers with the classic writers under the
// echo setting ECHO (the character writer's echo allowed), reads them back
// from the file with the classic readers, then asks for a header that is
// not there.
harness::registrar classic_action("classic", [](const std::vector<std::string>& args) -> int {
    if (args.size() != 2 || !open_unit(args[0], true)) return 2;
    zqrcon::reset();
    platform::ftext errmes(80);
    zqseha(args[1], errmes);
    zqbas1_variables::putcv_write_log_report = true;
    write_headers(errmes);
    close_unit();
    // Opening as an old file builds the index anew for the reads, instead of reusing the one kept
    // while writing.
    if (!open_unit(args[0], false)) return 2;
    read_headers(errmes);
    std::vector<float> none(4);
    platform::ftext lname(30);
    // write_headers writes no MISS, so this call takes the reader's path for an absent header.
    getrmc(unit, "MISS", none, 2, 2, 0, 0, lname, errmes);
    close_unit();
    return 0;
});

}  // namespace
