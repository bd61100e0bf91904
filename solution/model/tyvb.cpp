/*
 * Loads text lines from one header by the reader that suits the file's form, then echoes them to
 * the output. Both readers fill the same table and line count, and errors are checked before
 * anything is shown. The count is zeroed first, so a form that matches neither reader returns an
 * empty result.
 */
#include "solution/model/tyvb.h"

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "har/har_classic_get.h"
#include "har/seq_records.h"
#include "solution/lists/bounds.h"
#include "solution/model/sl4_headers.h"
#include "solution/model/sl4_records.h"

namespace {

constexpr std::string_view name = "TYVB";

void read_4b(std::int32_t descun, std::int32_t mmdesc, std::int32_t& numdes, std::span<platform::ftext> desc,
             platform::ftext& errmes)
{
    platform::ftext prefix(4);
    // The unit must be positioned at the header before rd1c1b reads the array that follows; the
    // prefix it brings back is then compared with four blanks.
    posfil(descun, "VDSC", prefix, errmes);
    rd1c1b(descun, mmdesc, desc, 1, numdes, sl4_records::blank_prefix, prefix, errmes);
    tsteqc(prefix.full(), sl4_records::blank_prefix, "E 2 130", errmes);
}

void read_ha(std::int32_t descun, std::int32_t mmdesc, std::int32_t& numdes, std::span<platform::ftext> desc,
             platform::ftext& errmes)
{
    platform::ftext lname(70);
    std::int32_t chl = 0;
    getcvn(descun, "VDSC", desc, mmdesc, 1, numdes, chl, lname, errmes);
    // Checked before the length, so that a failed read is reported by its own message and not as a
    // wrong string length.
    sl4_headers::stop_on_error(name, errmes);
    if (chl != 79) termination::error_stop_and_end(name, "E-NCRead problem", termination::et_internal);
}

}  // namespace

void tyvb(const sl4_file::handle& file, std::int32_t mmdesc, std::int32_t& numdes, std::span<platform::ftext> desc,
          platform::ftext& errmes)
{
    bounds::le(mmdesc, bounds::size_of(desc), "E 1 110", errmes);
    numdes = 0;
    if (file.is_4b())
        read_4b(file.unit, mmdesc, numdes, desc, errmes);
    else if (file.is_ha())
        read_ha(file.unit, mmdesc, numdes, desc, errmes);
    else
        return;
    // Catches errors from the sequential branch, which leaves them in errmes.
    sl4_headers::stop_on_error(name, errmes);
    if (numdes <= 0) return;
    zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n"));
    for (std::size_t k = 0; k < static_cast<std::size_t>(numdes); ++k)
        zq_output::zq_to_out_1("t", 0, m_str::str(desc[k].trimmed()));
    zq_output::zq_to_out_1("t", 0, m_str::str("\\\\n"));
}
