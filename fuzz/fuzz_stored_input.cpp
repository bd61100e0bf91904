// Stored-input files: answers read through the input line reader, as the
// programs' dialogues read them, alternating plain answers with number lists
// of reals and of integers until the file ends (which ends the run).
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "platform/ftext.h"
#include "platform/units.h"
#include "runctl/zqinput.h"
#include "runctl/zqnumlist.h"
#include "runctl/zqrcon.h"

namespace {

constexpr std::int32_t sti_unit = 61;

void read_answers(const std::string& path)
{
    if (!fuzz_support::open_text_input(sti_unit, path)) return;
    platform::ftext errmes(80), errch(1);
    std::int32_t errlno = 0, errcno = 0, curlno = 0;
    zqstil("b", "n", errch, errlno, errcno, curlno, errmes);
    zqssti("u", sti_unit, errmes);
    std::vector<float> reals(8, 0.0f);
    std::vector<std::int32_t> ints(8, 0);
    for (int answer = 0; answer < 16; ++answer) {
        platform::ftext line(80);
        bool doneok = false;
        zqinc2(0, line, doneok, errmes);
        zqinra(0, "zq", 8, reals, 1, 3, 2, doneok, errmes);
        zqini2(0, "zq", 8, ints, 2, 4, 1, doneok, errmes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::start_library();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzz_support::write_input(data, size, "input.sti");
    fuzz_support::run_library([&] { read_answers(path.string()); });
    platform::ftext errmes(80);
    zqssti("n", 0, errmes);
    return 0;
}
