// Solution files in either storage form, read as RAVLIN itself reads them:
// the program's reading of the sizes, the model description and the
// experiment into its sized tables, then the choice that a run with the file
// alone on the command line makes and the chosen columns.
#include <cstddef>
#include <cstdint>

#include "files/zq_unit_table.h"
#include "fuzz_support.h"
#include "ravlin/ravlin_program.h"
#include "ravlin/zqmain1.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::start_library();
    // Tables of a model of any size may be described in a few bytes; past
    // 256 MB each the run ends as on a machine whose memory is taken.
    ravlin_program::set_table_limit(std::size_t{256} << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzz_support::write_input(data, size, "input.sl4");
    fuzz_support::run_library([&] {
        ravlin_program::program p;
        zqmain1::errmes.blank();
        p.cml.alluserinput = true;
        p.slnnam = path.string();
        zqunit("new", p.slnuni, zqmain1::errmes);
        ravlin_program::open_solution_file(p);
        sl4_model::model t = ravlin_program::read_model(p);
        ravlin_program::choice c = ravlin_program::choose_solutions(p, t);
        ravlin_program::read_chosen_columns(p, t, c);
    });
    return 0;
}
