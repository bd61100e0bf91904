#include "fuzz_support.h"

#include "core/termination_types.h"
#include "core/zq_callinfo.h"
#include "core/zqbas1_variables.h"
#include "har/har_files.h"
#include "har/har_install.h"
#include "modelgen/base_install.h"
#include "platform/clock.h"
#include "platform/ftext.h"
#include "platform/process_end.h"
#include "platform/units.h"
#include "runctl/zq_time.h"
#include "runctl/zqrcon.h"
#include "tests/tools/harness/harness_units.h"

namespace fuzz_support {

namespace {

// A clock that stands still: the end-of-run lines stay the same from run to run.
platform::clock::manual_source still_clock;

}  // namespace

void start_library()
{
    base_install::install();
    har_install::install();
    platform::clock::use_source(&still_clock);
    zq_callinfo::init_callinfo(0.1F, false, 5, {});
    platform::ftext errmes(80);
    zqielaps(zqbas1_variables::runstartyear, zqbas1_variables::runstartdayno, zqbas1_variables::runstartsecondsno,
             errmes);
    zqsrec(false, errmes);
}

void run_library(const std::function<void()>& body)
{
    try {
        body();
    } catch (const platform::process_end&) {
        // The reader refused the input and ended the run: a normal outcome.
    }
    platform::units::close_all();
    // Every unit number back to the allocator: a reader that stopped never
    // gave its units back, and after a few hundred inputs none would be left.
    zqbas1_variables::unitalloc.fill(false);
    termination_types::reset();
    har_files::reset_index();
    zqbas1_variables::zqinternalerroroccurred = false;
    // A stop leaves its flag set; the next input starts as a fresh run does.
    zqsstp(false);
}

bool open_text_input(std::int32_t unit, const std::string& path)
{
    namespace units = platform::units;
    harness::take_unit(unit);
    return units::open(unit, {.name = path, .status = units::file_status::old, .action = units::file_action::read}) ==
           units::ios_ok;
}

}  // namespace fuzz_support
