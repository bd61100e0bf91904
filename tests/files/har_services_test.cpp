// A program that has not installed the header-array services (this test
// program links no layer above the file routines) and opens a header-array
// file ends as an internal error that names the missing service.
#include "files/har_services.h"

#include <gtest/gtest.h>

#include <utility>

#include "file_test_fixture.h"
#include "files/zq_open.h"

namespace {

using files_tests::has;

class HarServices : public files_tests::FileTest {};

TEST_F(HarServices, OpeningAHeaderArrayFileWithoutTheServicesIsAnInternalError)
{
    testsupport::write_file(path("old.har"), "");
    const std::pair<const char*, const char*> opens[] = {{"new.har", "nwk"}, {"old.har", "old"}};
    for (const auto& [name, status] : opens) {
        const std::int32_t unit = new_unit();
        bool openok = false;
        int code = 0;
        const std::string out = run([&] { opflpn(unit, name, status, "header", openok, errmes); }, code);
        EXPECT_EQ(code, 4) << status;
        EXPECT_TRUE(has(out, "Header-array service create_har_file_index used before it was installed")) << out;
    }
}

}  // namespace
