// Spreadsheet mapping files: the count and store passes of the block lines,
// each stored line parsed against the model's variables and sets, and the
// component lines below the block lines read as number lists, in the order
// the text conversion loop reads them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "fuzz_model.h"
#include "fuzz_support.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "ravlin/rvlnpl.h"
#include "ravlin/rvrdmv.h"
#include "solution/choice/clcmp.h"

namespace {

using platform::ftext;

constexpr std::int32_t map_unit = 63;

// A count of zero or less still gives one entry.
std::vector<ftext> texts(std::int32_t n, std::size_t len)
{
    return std::vector<ftext>(static_cast<std::size_t>(std::max(n, 1)), ftext(len));
}

// Parses one stored line against the model. The results go into local tables that are dropped on
// return; only errmes reaches the caller.
void parse_block_line(std::string_view line, ftext& errmes)
{
    const fuzz_model::tables& t = fuzz_model::sim();
    std::int32_t nvcln = 1, cmnarg = 0, tbnarg = 0;
    std::vector<std::int32_t> vcnoln(static_cast<std::size_t>(std::max(t.nvar, 1)), 0);
    std::array<std::int32_t, 7> cmpstn{}, tbarsn{};
    std::vector<ftext> cmpelt = texts(7, 12), tbstr = texts(8, ss_mapping::line_length);
    bool fndcmp = false, samarg = true, mplnok = false, tabsp = false;
    // The members are filled by position, so the order here must follow the declaration of
    // set_tables.
    const choice_support::set_tables sets{true,     {t.stnam, t.mmnst, "MMNST"}, t.numst,  {t.vcnind, t.mmtvec, "MMTVEC"},
                                          {t.vcstn, t.dvcstn, "DVCSTN"},         true,     t.ssz,
                                          t.stelst, {},                          t.elad,   {t.stel, t.mmel, "MMEL"},
                                          t.mmnss,  t.numss,                     t.ssltsn, t.ssbgsn,
                                          {},       {},                          {},       0};
    rvlnpl(line, {t.nvar, t.var, t.vectle}, t.mmtvec, t.vcstnp, sets, {vcnoln, t.nvar, "VCNOLN"},
           {nvcln, fndcmp, cmnarg, cmpstn, cmpelt, samarg, mplnok, tabsp, tbnarg, tbarsn, tbstr}, {}, errmes);
}

// The component lines under each block line, one list per block.
void read_component_lines(ftext& errmes)
{
    // The earlier passes have already read from this unit, so the component lines are looked for
    // from the top again.
    if (platform::units::rewind(map_unit) != platform::units::ios_ok) return;
    const fuzz_model::tables& t = fuzz_model::sim();
    std::vector<std::int32_t> comp(static_cast<std::size_t>(t.mmaxle), 0);
    // nsofar and endpos live outside the loop because a list may run over several lines and clcmp
    // carries on from them.
    std::int32_t lineno = 0, nsofar = 0, endpos = 0;
    bool ctrlz = false, in_list = false, skip = false;
    ftext line(ss_mapping::line_length);
    while (ss_mapping::read_line(map_unit, lineno, ctrlz, line, errmes)) {
        if (line.is_blank()) continue;
        // Text in the first column marks a block line, which ends the list before it and lifts any
        // skipping.
        if (line.first() != ' ') {
            in_list = skip = false;
            continue;
        }
        if (skip) continue;
        bool ok = false, isinc = false, fndend = false;
        // The first line of a list is read with "s" and those after it with "c". A block line
        // followed by two indented lines gives "s", then "c", unless the first already ended the
        // list.
        clcmp(in_list ? "c" : "s", line.full(), {{comp, t.mmaxle, "MMNCPS"}, 0, 0}, {false, true, true},
              {nsofar, ok, isinc, fndend, endpos}, errmes);
        in_list = true;
        // After the end of the list or a failure, the rest of this block's lines are passed over.
        skip = fndend || !ok || errmes.is_error();
        // Cleared so that a bad list does not affect the reading of the next block.
        errmes.blank();
    }
}

void read_mapping(const std::string& path)
{
    if (!fuzz_support::open_text_input(map_unit, path)) return;
    ftext errmes(80);
    std::int32_t nmpvar = 0;
    std::vector<ftext> mapvar = texts(1, ss_mapping::line_length);
    // The first pass has room for no lines and only finds nmpvar; the second stores them. With 3
    // block lines, mapvar is remade with 3 entries and the loop parses entries 0 to 2.
    rvrdmv(map_unit, mapvar, {}, 1024, 0, nmpvar, 0, errmes);
    // With no block lines the table still has one entry, while the loop below, which goes by
    // nmpvar, does nothing.
    const std::int32_t mmpvar = std::max(nmpvar, 1);
    mapvar = texts(mmpvar, ss_mapping::line_length);
    rvrdmv(map_unit, mapvar, {}, 1024, mmpvar, nmpvar, 1, errmes);
    for (std::int32_t k = 0; k < nmpvar; ++k) parse_block_line(mapvar[static_cast<std::size_t>(k)].full(), errmes);
    read_component_lines(errmes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::start_library();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzz_support::write_input(data, size, "input.map");
    // The reading runs inside run_library, as the library calls in it may end the run.
    fuzz_support::run_library([&] { read_mapping(path.string()); });
    return 0;
}
