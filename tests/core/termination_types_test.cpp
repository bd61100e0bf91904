/*
 * Tests the list of registered files and the list of error-handling markers. Both are shared by
 * the whole process, so each test calls reset() before it starts and again at its end. Records
 * keep the order in which they were added, and when several match, the first one is changed or
 * removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/termination_types.h"

namespace {

using namespace termination_types;

// Reads the unit numbers in list order, so that one comparison checks both content and order.
std::vector<std::int32_t> units()
{
    std::vector<std::int32_t> out;
    for (const file_termination& record : file_terminations) out.push_back(record.unit_nr);
    return out;
}

TEST(RegisteredFiles, DeletingKeepsOrderAndEnds)
{
    reset();
    add_file_handle(60, "created", "keep", "a");
    add_file_handle(61, "created", "keep", "b");
    add_file_handle(62, "created", "keep", "c");
    // Removing from the middle must close the gap without reordering: 60, 61, 62 becomes 60, 62.
    delete_file_handle(61);
    EXPECT_EQ(units(), (std::vector<std::int32_t>{60, 62}));
    delete_file_handle(62);
    // Adding after the last record was removed shows that the list's end was moved back properly.
    add_file_handle(63, "created", "keep", "d");
    EXPECT_EQ(units(), (std::vector<std::int32_t>{60, 63}));
    delete_file_handle(99);  // not registered: nothing changes
    EXPECT_EQ(units(), (std::vector<std::int32_t>{60, 63}));
    delete_file_handle(60);
    delete_file_handle(63);
    EXPECT_TRUE(file_terminations.empty());
    delete_file_handle(60);  // empty list: nothing happens
    // An emptied list must still accept new records.
    add_file_handle(64, "created", "keep", "e");
    EXPECT_EQ(units(), (std::vector<std::int32_t>{64}));
    reset();
}

TEST(RegisteredFiles, FirstRecordOfAUnitIsTheOneActedOn)
{
    reset();
    add_file_handle(70, "first", "keep", "x");
    // Registering a unit twice makes a second record and does not replace the first.
    add_file_handle(70, "second", "keep", "y");
    set_file_handle(70, "output", "werr");
    EXPECT_EQ(file_terminations.front().faction.full(), "werr      ");
    EXPECT_EQ(file_terminations.back().file_description.trimmed(), "second");
    // Only the first record goes; the remaining one, named y, still belongs to unit 70.
    delete_file_handle(70);
    ASSERT_EQ(file_terminations.size(), 1u);
    EXPECT_EQ(file_terminations.front().fname.trimmed(), "y");
    reset();
}

TEST(RegisteredFiles, FieldsAreCutAndPadded)
{
    reset();
    const std::string description(60, 'd');
    const std::string name(90, 'n');
    add_file_handle(60, description, "delete", name);
    // The reference points into the list, so it is used only before reset() empties it.
    const file_termination& record = file_terminations.front();
    // Description, action and name are fixed at 50, 10 and 80 characters: longer text is cut and
    // "delete" gains four blanks.
    EXPECT_EQ(record.file_description.full(), std::string(50, 'd'));
    EXPECT_EQ(record.faction.full(), "delete    ");
    EXPECT_EQ(record.fname.full(), std::string(80, 'n'));
    reset();
}

TEST(RegisteredFiles, SettingAnUnregisteredUnitOnlyReports)
{
    reset();
    add_file_handle(60, "created", "keep", "a");
    testing::internal::CaptureStdout();
    set_file_handle(61, "output", "werr");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  Unit Number           61  with description output not in list\n");
    // The record of unit 60 must not take the action meant for unit 61.
    EXPECT_EQ(file_terminations.front().faction.trimmed(), "keep");
    reset();
}

TEST(ErrorHandlingMarkers, ActivateAndDeactivate)
{
    reset();
    deactivate_error_handling("IsSlave");  // never created: nothing happens
    // The list does not exist until the first activation, and deactivating must not create it.
    EXPECT_FALSE(extra_output.has_value());
    activate_error_handling("krcnmc");
    activate_error_handling("IsSlave");
    // A marker may be active twice. The list is now krcnmc, IsSlave, krcnmc, and one deactivation
    // removes only the first, which the remaining order shows.
    activate_error_handling("krcnmc");
    deactivate_error_handling("KRCNMC");  // the string type's equality: letter case does not count
    ASSERT_TRUE(extra_output.has_value());
    EXPECT_EQ(*extra_output, (std::vector<std::string>{"IsSlave", "krcnmc"}));
    deactivate_error_handling("IsSlave ");  // a different length is another text
    EXPECT_EQ(extra_output->size(), 2u);
    reset();
}

}  // namespace
