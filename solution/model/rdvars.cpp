/*
 * Reads the names and component counts of a solution file's variables and finds the largest count.
 * The form-specific readers fill both arrays and check that their lengths agree. The counts are
 * then checked in one place for both forms, with the header they came from named in the message.
 */
#include "solution/model/rdvars.h"

#include <algorithm>
#include <string>

#include "core/termination.h"
#include "core/zq_checks.h"
#include "har/har_classic_get.h"
#include "har/seq_records.h"
#include "solution/model/sl4_headers.h"

namespace sl4 = sl4_headers;
using platform::ftext;
using termination::et_internal;

namespace {

void read_4b(std::int32_t unit, std::int32_t mmvnme, std::string_view name1, std::int32_t& nvar,
             std::span<ftext> var, std::span<std::int32_t> vectle, ftext& errmes)
{
    ftext prefix(4);
    posfil(unit, "VARS", prefix, errmes);
    nvar = sl4::read_4b_strings(unit, mmvnme, name1, var);
    // The counts are a second array behind the names under the same header, so they must be read
    // right after them, without a new search.
    const std::int32_t ncounts = sl4::read_4b_ints(unit, mmvnme, name1, vectle);
    tsteqi(ncounts, nvar, "E 2 110", errmes);
}

void read_ha(std::int32_t unit, std::int32_t mmvnme, std::int32_t& nvar, std::span<ftext> var,
             std::span<std::int32_t> vectle)
{
    nvar = sl4::read_ha_strings("RDVARS", unit, "VARS", var, mmvnme, 15, "E-NCRead/LLVC problem");
    // In this form the counts have a header of their own, read for the nvar variables just found.
    sl4::read_ha_column("RDVARS", unit, "VNCP", nvar, vectle, mmvnme);
}

// The names and counts in the file's form; returns the header whose counts
// were read, for the messages.
std::string_view read_names(const sl4_file::handle& file, std::int32_t mmvnme, std::string_view name1,
                            std::int32_t& nvar, std::span<ftext> var, std::span<std::int32_t> vectle, ftext& errmes)
{
    if (file.is_4b()) {
        read_4b(file.unit, mmvnme, name1, nvar, var, vectle, errmes);
        return "VARS";
    }
    // An unexpected form stops the run before the outputs are touched.
    if (!file.is_ha()) sl4::stop("RDVARS", "E-Unexpected ReadType:" + file.form, et_internal);
    read_ha(file.unit, mmvnme, nvar, var, vectle);
    return "VNCP";
}

}  // namespace

void rdvars(const sl4_file::handle& file, std::int32_t mmvnme, std::string_view name1, std::int32_t& mmaxle,
            std::int32_t& nvar, std::span<ftext> var, std::span<std::int32_t> vectle, ftext& errmes)
{
    const std::string_view counts_header = read_names(file, mmvnme, name1, nvar, var, vectle, errmes);
    // A negative count would size or index the tables of every reader after
    // this one: it is refused here, where it is read.
    mmaxle = 0;
    // Counts 3, 1, 5 give mmaxle 5. With no variables the loop does not run and mmaxle stays 0.
    for (std::int32_t k = 0; k < nvar; ++k) {
        const std::int32_t count = vectle[static_cast<std::size_t>(k)];
        if (count < 0)
            sl4::stop("RDVARS",
                      "E-Negative component count " + std::to_string(count) + " of variable " +
                          std::string(var[static_cast<std::size_t>(k)].trimmed()) + " in header \"" +
                          std::string(counts_header) + "\"",
                      termination::et_message);
        mmaxle = std::max(mmaxle, count);
    }
}
