// The header mapping file of header-array output: opening an existing one
// (from -map= or the dialogue), its count and check passes, and the lookup
// of each variable's header and dimensions in the conversion loop.
#include "ravlin/ravlin_program.h"

#include <algorithm>

#include "core/termination.h"
#include "core/termination_types.h"
#include "files/opsfl.h"
#include "files/zq_open.h"
#include "ravlin/readmp.h"
#include "ravlin/zqmain1.h"

namespace ravlin_program {

namespace {

using termination::et_message;
// All calls below that take em share this one text, so a message left by one call stays until it
// is overwritten or blanked.
auto& em = zqmain1::errmes;

constexpr std::int32_t maxdim = 7;

// Runs readmp twice: the count pass (0) returns the size needed in tmhead, and the check pass (1)
// starts only once the header table has that size. With mmhead at 40 and a count of 55, a new
// table of 55 entries replaces the old one, whose contents are not carried over.
void read_existing_mapping_file(program& p, sl4_model::model& t)
{
    p.ifmap = 'y';
    p.mapope = true;
    termination_types::set_file_handle(p.mapuni, "new Mapping", "keep");
    ftext header(4);
    // Starting from the present capacity means the table is replaced only when the count pass
    // raises the number.
    std::int32_t nodims = 0, tmhead = t.mmhead;
    std::array<std::int32_t, maxdim> dims{};
    bool vfound = false;
    const mapping_entry found{header, nodims, {dims, maxdim, "MAXDIM"}, vfound};
    readmp(p.mapuni, 0, "", 0, found, t.head, tmhead, "MMHEAD", t.var, t.nvar, em);
    stop_on_error();
    if (tmhead > t.mmhead) {
        t.head = texts(tmhead, 4);
        t.mmhead = tmhead;
    }
    readmp(p.mapuni, 1, "", 0, found, t.head, t.mmhead, "MMHEAD", t.var, t.nvar, em);
    stop_on_error();
}

[[noreturn]] void inconsistent(std::string_view explanation, std::string_view text)
{
    say(explanation);
    stop(text, et_message);
}

}  // namespace

void open_header_mapping_file(program& p, sl4_model::model& t)
{
    bool opened = false;
    if (p.cml.alluserinput) {
        say("\\\\n From command line, Mapping file is:  \\\\b " + std::string(p.cml.mapfile.trimmed()) + "\\\\n");
        opflpn(p.mapuni, p.cml.mapfile.trimmed(), "old", "formatted", opened, em);
    } else {
        say("\\\\n EXISTING HEADER MAPPING FILE TO USE\\\\n -----------------------------------");
        ftext mapnam(512);
        opfile(p.mapuni, "old", "formatted", mapnam, opened, em);
    }
    // The opened flag decides success here, not em, which is then blanked so that the two passes
    // start without a message from the opening.
    if (!opened) stop("E-Could not open Mapping file", et_message);
    em.blank();
    read_existing_mapping_file(p, t);
}

// Returns false when the mapping file has no entry for variable kvar (counted from 1). On true,
// nodims and dims are set only when the sizes had to come from the mapping file; otherwise the
// caller's values stand.
bool mapped_variable(const program& p, const sl4_model::model& t, const choice& c, std::int32_t kvar, ftext& header,
                     std::int32_t& nodims, std::span<std::int64_t> dims, std::int32_t wrdims,
                     std::span<const std::int64_t> wdims)
{
    const ftext& name = t.var[static_cast<std::size_t>(kvar - 1)];
    const std::string quoted = std::string(name.trimmed());
    std::array<std::int32_t, maxdim> tdims{};
    std::int32_t tnodims = 0;
    bool vfound = false;
    std::int32_t unused = 0;
    readmp(p.mapuni, 2, name.full(), std::max<std::int32_t>(name.len_trim(), 1),
           {header, tnodims, {tdims, maxdim, "MAXDIM"}, vfound}, {}, unused, "MMHEAD", t.var, t.nvar, em);
    if (!vfound) return false;
    // An entry with -1 dimensions carries no sizes to compare, so its header is accepted as it is.
    if (tnodims == -1) return true;
    if (t.stav) {
        if (tnodims != wrdims)
            inconsistent("\\\\nFATAL ERROR: Mapping file and Solution file \\\\n show different number of dimensions "
                         "for variable  '" + quoted + "'.",
                         "E-Mapping and solution incon.1.");
        for (std::int32_t i = 0; i < tnodims; ++i)
            if (tdims[static_cast<std::size_t>(i)] != wdims[static_cast<std::size_t>(i)])
                inconsistent("\\\\nFATAL ERROR: Mapping file and Solution file \\\\n show a different dimension size "
                             "for dimension " + std::to_string(i + 1) + " \\\\n  for variable '" + quoted + "'.",
                             "E-Mapping and solution incon.2.");
        return true;
    }
    // Places beyond the mapped dimensions stay 1, so they leave the array's size unchanged.
    std::fill(dims.begin(), dims.end(), 1);
    std::int64_t totels = 1;
    for (std::int32_t i = 0; i < tnodims; ++i) {
        dims[static_cast<std::size_t>(i)] = tdims[static_cast<std::size_t>(i)];
        totels *= tdims[static_cast<std::size_t>(i)];
    }
    nodims = tnodims;
    // The solution columns form one more dimension, not counted in nodims. Sizes 3 and 4 with
    // columns 1 to 5 give 3, 4, 5; under SEP the last is 1. Seven mapped dimensions leave no place
    // for it.
    if (nodims < maxdim) dims[static_cast<std::size_t>(nodims)] = p.opt.shsep ? 1 : c.colend - c.colsta + 1;
    // The product leaves out the column dimension: sizes 3 and 4 need a variable of 12 components.
    if (totels != t.vectle[static_cast<std::size_t>(kvar - 1)])
        inconsistent("FATAL ERROR: Mapping file and Solution file \\\\n show a different total size for variable '" +
                         quoted + "'.",
                     "E-Mapping and solution incon.3.");
    return true;
}

}  // namespace ravlin_program
