#include "runctl/zqrcon.h"

#include "core/termination.h"
#include "core/zq_callinfo.h"

platform::ftext ZQRCON(128);
std::array<std::int32_t, 50> zqrcni;

namespace zqrcon {

namespace {

// Start values of the used positions.
struct start_value {
    std::size_t pos;
    std::string_view value;
};
constexpr start_value start_values[] = {
    {1, "r"}, {2, " "}, {3, "n"}, {5, "f"}, {7, "n"}, {8, "n"}, {9, "n"}, {10, "y"},
    {11, "n"}, {12, "Y"}, {13, "y"}, {15, "y"}, {16, "d"}, {17, "y"}, {18, "n"},
    {19, "n"}, {20, "n"}, {21, "n"}, {22, "n"}, {23, "n"}, {25, "n"}, {27, "G3"}};

struct load_state {
    load_state() { reset(); }
};
const load_state at_load;

}  // namespace

std::int32_t slot(int index) { return zqrcni[static_cast<std::size_t>(index - 1)]; }
void set_slot(int index, std::int32_t value) { zqrcni[static_cast<std::size_t>(index - 1)] = value; }

void zqrcon_fill()
{
    ZQRCON = std::string(128, '?');
    zqrcni.fill(-1);
}

void reset()
{
    zqrcon_fill();
    for (const auto& [pos, value] : start_values) ZQRCON.set_sub(pos, value);
}

}  // namespace zqrcon

void zqslog(bool islog, std::int32_t logun, std::string_view outch, platform::ftext& errmes)
{
    zq_callinfo::scope guard("ZQSLOG");
    if (!islog) {
        ZQRCON.set_sub(19, "n");
        return;
    }
    zqrcon::set_slot(3, logun);
    const std::string_view channel = platform::ftext::trim_right(outch);
    if (channel == "l" || channel == "b") {
        ZQRCON.set_sub(19, channel);
        return;
    }
    errmes = "E-Unexpected OUTCH";
    termination::error_stop("ZQSLOG", errmes.full(), termination::et_internal);
}

void zqlog(platform::ftext& logch, std::int32_t& logun, platform::ftext& errmes)
{
    const char channel = ZQRCON[18];
    if (channel == 'n' || channel == 'l' || channel == 'b') {
        logch = std::string_view(&ZQRCON[18], 1);
        if (channel != 'n') logun = zqrcon::slot(3);
        return;
    }
    ZQRCON.set_sub(19, "n");
    logch = "n";
    if (errmes.is_error()) return;
    errmes = "E-Unexpected LOG info in ZQRCON(19:19)";
    termination::error_stop("ZQLOG ", errmes.full(), termination::et_internal);
}
