#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <tuple>

#include "platform/io_faults.h"
#include "platform/units.h"
#include "support/process.h"

namespace {

using namespace platform::units;
using platform::units::close;
using platform::units::open;
using testsupport::read_file;
using testsupport::temp_dir;
using testsupport::write_file;

open_spec spec_for(const std::string& name, file_access access, file_form form,
                   file_status status = file_status::unknown, std::int64_t recl = 0)
{
    open_spec s;
    s.name = name;
    s.access = access;
    s.form = form;
    s.status = status;
    s.recl = recl;
    return s;
}

std::string le32(std::uint32_t n)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(n >> (8 * i));
    return s;
}

std::string framed(const std::string& data) { return le32(data.size()) + data + le32(data.size()); }

class Units : public ::testing::Test {
protected:
    void TearDown() override { close_all(); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // Writes a file of size bytes that vary with their place (step and run
    // set the pattern) and opens it on unit as an old stream file; returns
    // its bytes.
    std::string open_patterned(int unit, const std::string& name, std::size_t size, std::size_t step, std::size_t run)
    {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * step + i / run);
        write_file(path(name), bytes);
        EXPECT_EQ(open(unit, spec_for(path(name), file_access::stream, file_form::unformatted, file_status::old)), 0);
        return bytes;
    }
    temp_dir dir;
};

TEST_F(Units, FormattedLinesRoundTripAndDropOneCarriageReturn)
{
    ASSERT_EQ(open(10, spec_for(path("a.txt"), file_access::sequential, file_form::formatted, file_status::new_file)), 0);
    EXPECT_EQ(write_line(10, "first"), 0);
    EXPECT_EQ(write_text(10, "prompt "), 0);
    EXPECT_EQ(write_line(10, "answer"), 0);
    EXPECT_EQ(write_line(10, ""), 0);
    EXPECT_EQ(close(10), 0);
    EXPECT_EQ(read_file(path("a.txt")), "first\nprompt answer\n\n");

    write_file(path("b.txt"), "one\r\ntwo\r\r\nlast");
    ASSERT_EQ(open(11, spec_for(path("b.txt"), file_access::sequential, file_form::formatted, file_status::old)), 0);
    std::string line;
    const std::vector<std::string> expected = {"one", "two\r", "last"};
    for (const auto& want : expected) {
        ASSERT_EQ(read_line(11, line), 0);
        EXPECT_EQ(line, want);
    }
    EXPECT_EQ(read_line(11, line), ios_end_of_file);
    EXPECT_EQ(read_line(11, line), ios_past_end_of_file);
    EXPECT_EQ(iomsg(), "Tried to read past end-of-file record");
    EXPECT_EQ(backspace(11), 0);
    EXPECT_EQ(backspace(11), 0);
    ASSERT_EQ(read_line(11, line), 0);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(rewind(11), 0);
    ASSERT_EQ(read_line(11, line), 0);
    EXPECT_EQ(line, "one");
}

TEST_F(Units, SequentialWriteAfterRewindDropsTheRest)
{
    write_file(path("c.txt"), "1\n2\n3\n");
    ASSERT_EQ(open(12, spec_for(path("c.txt"), file_access::sequential, file_form::formatted, file_status::old)), 0);
    std::string line;
    ASSERT_EQ(read_line(12, line), 0);
    EXPECT_EQ(write_line(12, "x"), 0);
    EXPECT_EQ(close(12), 0);
    EXPECT_EQ(read_file(path("c.txt")), "1\nx\n");
}

TEST_F(Units, FormattedMaximumRecordLength)
{
    ASSERT_EQ(open(13, spec_for(path("r.txt"), file_access::sequential, file_form::formatted, file_status::replace, 4)), 0);
    EXPECT_EQ(write_line(13, "abcd"), 0);
    EXPECT_EQ(write_line(13, "abcde"), ios_end_of_record);
}

// Lines handed over in one block give the bytes and status of one write_line
// per line: after an open record, at a record-length limit, under a fault.
TEST_F(Units, LinesInOneBlockAsLineByLine)
{
    struct block_case {
        const char* name;
        const char* open_text;  // written first with write_text
        std::vector<std::string> lines;
        std::int64_t recl;
        std::int64_t fault_at;  // the nth write on the file fails (0: none)
    };
    const std::vector<block_case> cases = {
        {"plain", "", {"first", "", " 1.0 , 2.0 ,", "last"}, 0, 0},
        {"after_open_record", "prompt ", {"answer", "next"}, 0, 0},
        {"record_limit", "", {"abcd", "ab", "abcde", "never"}, 4, 0},
        {"open_record_over_limit", "ab", {"cde", "x"}, 4, 0},
        {"fault_on_third", "", {"one", "two", "three", "four"}, 0, 3},
        {"fault_on_first", "", {"one", "two"}, 0, 1},
    };
    for (const block_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (const std::string& l : c.lines) text += l + "\n";
        const auto write = [&](int unit, const std::string& name, bool block) {
            EXPECT_EQ(open(unit, spec_for(path(name), file_access::sequential, file_form::formatted,
                                          file_status::replace, c.recl)),
                      0);
            if (*c.open_text != '\0') {
                EXPECT_EQ(write_text(unit, c.open_text), 0);
            }
            if (c.fault_at > 0) {
                platform::io_faults::fault f;
                f.file = name;
                f.nth = c.fault_at + (*c.open_text != '\0' ? 1 : 0);
                platform::io_faults::arm(f);
            }
            int status = 0;
            if (block) status = write_lines(unit, text);
            else
                for (const std::string& l : c.lines)
                    if ((status = write_line(unit, l)) != 0) break;
            platform::io_faults::disarm();
            EXPECT_EQ(close(unit), 0);
            return std::pair{status, read_file(path(name))};
        };
        EXPECT_EQ(write(20, std::string(c.name) + "-block.txt", true),
                  write(21, std::string(c.name) + "-lines.txt", false));
    }
}

TEST_F(Units, UnformattedRecordsRoundTripAndBackspace)
{
    ASSERT_EQ(open(20, spec_for(path("u.bin"), file_access::sequential, file_form::unformatted, file_status::new_file)), 0);
    const std::int32_t n = 7;
    EXPECT_EQ(write_record(20, {{"ABCD", 4}, {&n, 4}}), 0);
    EXPECT_EQ(write_record(20, "", 0), 0);
    EXPECT_EQ(write_record(20, "xyz", 3), 0);
    EXPECT_EQ(close(20), 0);
    EXPECT_EQ(read_file(path("u.bin")), framed(std::string("ABCD\x07\0\0\0", 8)) + framed("") + framed("xyz"));

    ASSERT_EQ(open(20, spec_for(path("u.bin"), file_access::sequential, file_form::unformatted, file_status::old)), 0);
    std::vector<std::uint8_t> rec;
    ASSERT_EQ(read_record(20, rec), 0);
    EXPECT_EQ(rec.size(), 8u);
    ASSERT_EQ(read_record(20, rec), 0);
    EXPECT_TRUE(rec.empty());
    char head[2];
    ASSERT_EQ(read_record(20, head, 2), 0);   // the rest of the record is skipped
    EXPECT_EQ(std::string(head, 2), "xy");
    EXPECT_EQ(read_record(20, rec), ios_end_of_file);
    EXPECT_EQ(backspace(20), 0);   // leaves the end-of-file state
    EXPECT_EQ(backspace(20), 0);
    EXPECT_EQ(backspace(20), 0);
    ASSERT_EQ(read_record(20, rec), 0);
    EXPECT_TRUE(rec.empty());
}

TEST_F(Units, RecordReadInTwoPartsPlacesTheRestWhereAsked)
{
    write_file(path("p.bin"), framed("HEADabcdefgh") + framed("ab") + framed("HEADxyz") + le32(4) + "HEAD" + le32(5));
    ASSERT_EQ(open(22, spec_for(path("p.bin"), file_access::sequential, file_form::unformatted, file_status::old)), 0);
    std::vector<std::uint8_t> head(4);
    std::string room(6, '.');
    std::vector<std::size_t> lengths;
    std::vector<std::string> heads;
    const record_place into_room = [&](std::span<const std::uint8_t> got, std::size_t length) {
        lengths.push_back(length);
        heads.emplace_back(got.begin(), got.end());
        return std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(room.data()), room.size());
    };
    ASSERT_EQ(read_record(22, head, into_room), 0);
    EXPECT_EQ(room, "abcdef");  // what does not fit the room is skipped
    ASSERT_EQ(read_record(22, head, into_room), 0);  // a record shorter than the head
    EXPECT_EQ(room, "abcdef");
    room.assign(6, '.');
    ASSERT_EQ(read_record(22, head, [&](std::span<const std::uint8_t> got, std::size_t length) {
        into_room(got, length);
        return std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(room.data()), 2);
    }), 0);
    EXPECT_EQ(room, "xy....");
    EXPECT_EQ(read_record(22, head, into_room), ios_corrupt_file);
    EXPECT_EQ(lengths, (std::vector<std::size_t>{12, 2, 7}));  // nothing asked of the corrupt record
    EXPECT_EQ(heads, (std::vector<std::string>{"HEAD", "ab", "HEAD"}));
    EXPECT_EQ(room, "xy....");
}

// Records larger than what goes through the buffer: read whole and in two
// parts, with the same checks; nothing is placed from the one whose closing
// length word differs.
TEST_F(Units, LargeRecordsReadWholeAndPlaced)
{
    std::vector<std::string> data;
    for (const char c : {'a', 'b', 'c'}) {
        std::string d(20000, c);
        d[0] = 'H';
        d[19999] = 'Z';
        data.push_back(d);
    }
    write_file(path("large.bin"), framed(data[0]) + framed(data[1]) + framed(data[2]) + le32(20000) + data[0] + le32(19999));
    ASSERT_EQ(open(24, spec_for(path("large.bin"), file_access::sequential, file_form::unformatted, file_status::old)), 0);
    std::vector<std::uint8_t> rec;
    ASSERT_EQ(read_record(24, rec), 0);
    EXPECT_EQ(std::string(rec.begin(), rec.end()), data[0]);
    std::vector<std::uint8_t> head(1);
    std::string room(19999, '.');
    const record_place into_room = [&](std::span<const std::uint8_t>, std::size_t) {
        return std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(room.data()), room.size());
    };
    for (std::size_t k = 1; k < 3; ++k) {
        ASSERT_EQ(read_record(24, head, into_room), 0) << k;
        EXPECT_EQ(char(head[0]) + room, data[k]) << k;
    }
    room.assign(room.size(), '.');
    EXPECT_EQ(read_record(24, head, into_room), ios_corrupt_file);
    EXPECT_EQ(room, std::string(19999, '.'));
}

// A file's bytes, how it is read, and the status that must come back.
struct bad_record_case {
    const char* what;
    std::string bytes;
    std::size_t want;   // 0: read the whole record
    int status;
};

TEST_F(Units, UnformattedReadStatuses)
{
    const std::vector<bad_record_case> cases = {
        {"empty file", "", 0, ios_end_of_file},
        {"short record", framed("ab"), 4, ios_short_record},
        {"length words differ", le32(2) + "ab" + le32(3), 0, ios_corrupt_file},
        {"record runs past the end", le32(100) + "ab", 0, ios_corrupt_file},
        {"partial length word", "\x02\x00", 0, ios_corrupt_file},
        {"negative length", le32(0xffffffffu) + le32(0xffffffffu), 0, ios_corrupt_file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(path("bad.bin"), c.bytes);
        ASSERT_EQ(open(21, spec_for(path("bad.bin"), file_access::sequential, file_form::unformatted, file_status::old)), 0);
        std::vector<std::uint8_t> rec;
        char buf[4];
        EXPECT_EQ(c.want == 0 ? read_record(21, rec) : read_record(21, buf, c.want), c.status);
        EXPECT_EQ(iomsg(), message_for(c.status));
        EXPECT_EQ(close(21), 0);
    }
}

TEST_F(Units, WrongFormAndActionAreRefused)
{
    write_file(path("t.txt"), "line\n");
    open_spec s = spec_for(path("t.txt"), file_access::sequential, file_form::formatted, file_status::old);
    s.action = file_action::read;
    ASSERT_EQ(open(22, s), 0);
    std::vector<std::uint8_t> rec;
    EXPECT_EQ(read_record(22, rec), ios_wrong_form);
    EXPECT_EQ(iomsg(), "Tried formatted or unf read from opposite file type");
    EXPECT_EQ(write_line(22, "x"), ios_bad_action);
    std::string line;
    EXPECT_EQ(read_line(99, line), ios_not_connected);
    EXPECT_EQ(rewind(99), 0);   // no effect on a unit that is not open
    EXPECT_EQ(close(99), 0);
    EXPECT_EQ(open(-1, s), ios_not_connected);
    open_spec dir_spec = spec_for(dir.path().string(), file_access::sequential, file_form::formatted, file_status::old);
    dir_spec.action = file_action::read;
    EXPECT_EQ(open(23, dir_spec), EISDIR);
}

TEST_F(Units, StreamBytesAtPositions)
{
    ASSERT_EQ(open(30, spec_for(path("s.bin"), file_access::stream, file_form::unformatted, file_status::new_file)), 0);
    EXPECT_EQ(write_bytes(30, "hello", 5), 0);
    EXPECT_EQ(write_at(30, 2, "EL", 2), 0);
    EXPECT_EQ(write_bytes(30, "!", 1), 0);   // continues after the positioned write
    EXPECT_EQ(write_at(30, 8, "z", 1), 0);   // beyond the end: a gap of zero bytes
    unit_info info;
    ASSERT_EQ(inquire(30, info), 0);
    EXPECT_EQ(info.size, 8);
    EXPECT_EQ(info.position, 9);
    char got[8];
    ASSERT_EQ(read_at(30, 1, got, 8), 0);
    EXPECT_EQ(std::string(got, 8), std::string("hEL!o\0\0z", 8));
    ASSERT_EQ(read_at(30, 4, got, 2), 0);
    ASSERT_EQ(read_bytes(30, got + 2, 1), 0);
    EXPECT_EQ(std::string(got, 3), std::string("!o\0", 3));
    EXPECT_EQ(read_at(30, 7, got, 4), ios_end_of_file);
    EXPECT_EQ(close(30), 0);
    EXPECT_EQ(read_file(path("s.bin")), std::string("hEL!o\0\0z", 8));
}

TEST_F(Units, StreamReadsSpanningBufferWindows)
{
    std::string big = open_patterned(31, "big.bin", 3 * 1024 * 1024 + 17, 7, 251);
    ASSERT_FALSE(HasFailure());
    const std::vector<std::pair<std::int64_t, std::size_t>> reads = {
        {1, 10}, {1048570, 20}, {5, 2 * 1024 * 1024}, {big.size() - 3, 4}, {3 * 1024 * 1024, 17}};
    for (const auto& [pos, n] : reads) {
        std::string got(n, '\0');
        ASSERT_EQ(read_at(31, pos, got.data(), n), 0) << pos;
        EXPECT_EQ(got, big.substr(pos - 1, n)) << pos;
    }
}

// Reads of many bytes go past the buffer into the caller's memory, those of
// a few bytes next to them or away from them through it: in every order the
// bytes are the file's, bytes written but not yet flushed included, and a
// read running past the end of the file gives what there is with the end of
// the file status.
TEST_F(Units, LargeAndSmallReadsInAnyOrderGiveTheFilesBytes)
{
    std::string big = open_patterned(33, "mixed.bin", 200 * 1024 + 3, 11, 313);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(write_at(33, 70001, "PQRS", 4), 0);   // buffered, not yet on the file
    big.replace(70000, 4, "PQRS");
    // Records of 16,000 bytes read as a record reader does: the length word,
    // the head, the closing word far ahead, then the rest of the record.
    std::vector<std::pair<std::int64_t, std::size_t>> reads = {{60000, 20000}};   // over the bytes written
    for (std::int64_t at = 1; at + 16008 <= 6 * 16008; at += 16008)
        reads.insert(reads.end(), {{at, 4}, {at + 4, 32}, {at + 16004, 4}, {at + 36, 15968}});
    reads.insert(reads.end(), {{40001, 20000}, {60001, 8},   // right after a large read
                               {150000, 8192},   // the least read that goes straight
                               {100, 9000},      // back over earlier bytes
                               {9100, 3},        // right after that one
                               {120000, 40000}, {90000, 16}});
    for (const auto& [pos, n] : reads) {
        std::string got(n, '\0');
        ASSERT_EQ(read_at(33, pos, got.data(), n), 0) << pos;
        EXPECT_EQ(got, big.substr(static_cast<std::size_t>(pos - 1), n)) << pos;
    }
    std::string tail(10000, '\0');
    const auto last = static_cast<std::int64_t>(big.size()) - 99;
    EXPECT_EQ(read_at(33, last, tail.data(), tail.size()), ios_end_of_file);
    EXPECT_EQ(tail.substr(0, 100), big.substr(static_cast<std::size_t>(last - 1)));
    EXPECT_EQ(close(33), 0);
    EXPECT_EQ(read_file(path("mixed.bin")), big);
}

// A read of a few bytes gives what read_at gives, in and away from the
// buffered window, with bytes written but not yet flushed, and the same
// end-of-file status and position at the end of the file.
TEST_F(Units, FewBytesReadAsReadAtDoes)
{
    std::string big = open_patterned(32, "few.bin", 300 * 1024 + 5, 13, 509);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(write_at(32, 200000, "WXYZ", 4), 0);   // buffered, not yet on the file
    big.replace(199999, 4, "WXYZ");
    char first[8];
    ASSERT_EQ(read_at(32, 1, first, 8), 0);   // the window now holds the start
    for (const std::int64_t pos : {std::int64_t{3}, std::int64_t{16385}, std::int64_t{199998}, std::int64_t{250001},
                                   static_cast<std::int64_t>(big.size()) - 7}) {
        char got[8];
        ASSERT_EQ(read_few_at(32, pos, got, 8), 0) << pos;
        EXPECT_EQ(std::string(got, 8), big.substr(static_cast<std::size_t>(pos - 1), 8)) << pos;
        unit_info info;
        ASSERT_EQ(inquire(32, info), 0);
        EXPECT_EQ(info.position, pos + 8);
    }
    char got[8];
    EXPECT_EQ(read_few_at(32, static_cast<std::int64_t>(big.size()) - 3, got, 8), ios_end_of_file);
    unit_info info;
    ASSERT_EQ(inquire(32, info), 0);
    EXPECT_EQ(info.position, static_cast<std::int64_t>(big.size()) + 1);
}

// The bytes of hops read with read_few_at, read again with read_at away
// from the window, are the file's: the same ones, or after a write to them
// those the write left.
TEST_F(Units, BytesReadAgainAfterHopsAreTheFilesAfterWrites)
{
    std::string big = open_patterned(34, "hops.bin", 100 * 1024, 5, 401);
    ASSERT_FALSE(HasFailure());
    const std::vector<std::int64_t> hops = {5001, 30001, 60001, 90001};
    char got[8];
    for (const std::int64_t pos : hops) ASSERT_EQ(read_few_at(34, pos, got, 8), 0);
    const auto check = [&](std::int64_t pos) {
        SCOPED_TRACE(pos);
        std::string at(16000, '\0');
        ASSERT_EQ(read_at(34, pos - 12000, at.data(), at.size()), 0);   // straight, not over the next hop
        char word[4];
        ASSERT_EQ(read_at(34, pos + 2, word, 4), 0);
        EXPECT_EQ(std::string(word, 4), big.substr(static_cast<std::size_t>(pos + 1), 4));
    };
    check(30001);
    ASSERT_EQ(write_at(34, 60003, "ABCD", 4), 0);
    big.replace(60002, 4, "ABCD");
    check(60001);
    check(90001);
}

TEST_F(Units, DirectRecordsByNumber)
{
    ASSERT_EQ(open(40, spec_for(path("d.bin"), file_access::direct, file_form::unformatted, file_status::new_file, 6)), 0);
    EXPECT_EQ(write_direct(40, 2, "second", 6), 0);
    EXPECT_EQ(write_direct(40, 1, "one", 3), 0);
    EXPECT_EQ(write_direct(40, 3, "toolong", 7), ios_direct_overflow);
    char rec[6];
    ASSERT_EQ(read_direct(40, 2, rec, 6), 0);
    EXPECT_EQ(std::string(rec, 6), "second");
    EXPECT_EQ(read_direct(40, 3, rec, 6), ios_end_of_file);
    EXPECT_EQ(read_direct(40, 0, rec, 6), ios_bad_option);
    EXPECT_EQ(close(40), 0);
    EXPECT_EQ(read_file(path("d.bin")), std::string("one\0\0\0second", 12));

    ASSERT_EQ(open(41, spec_for(path("f.txt"), file_access::direct, file_form::formatted, file_status::new_file, 4)), 0);
    EXPECT_EQ(write_direct(41, 1, "ab", 2), 0);
    EXPECT_EQ(close(41), 0);
    EXPECT_EQ(read_file(path("f.txt")), "ab  ");
}

TEST_F(Units, OpenStatuses)
{
    const std::string name = path("x.txt");
    const auto formatted = [&](file_status st) {
        return spec_for(name, file_access::sequential, file_form::formatted, st);
    };
    EXPECT_EQ(open(50, formatted(file_status::old)), ENOENT);
    EXPECT_EQ(iomsg(), std::strerror(ENOENT));
    ASSERT_EQ(open(50, formatted(file_status::new_file)), 0);
    EXPECT_EQ(write_line(50, "kept"), 0);
    EXPECT_EQ(close(50), 0);
    EXPECT_EQ(open(50, formatted(file_status::new_file)), EEXIST);
    ASSERT_EQ(open(50, formatted(file_status::replace)), 0);
    EXPECT_EQ(close(50, close_status::remove), 0);
    name_info ni;
    ASSERT_EQ(inquire(name, ni), 0);
    EXPECT_FALSE(ni.exists);
    ASSERT_EQ(open(50, formatted(file_status::unknown)), 0);
    ASSERT_EQ(inquire(name + "  ", ni), 0);   // trailing blanks of a padded name do not count
    EXPECT_TRUE(ni.exists);
    EXPECT_TRUE(ni.opened);
    EXPECT_EQ(ni.unit, 50);
    EXPECT_EQ(open(51, formatted(file_status::old)), ios_already_open);
}

TEST_F(Units, TemporaryFilesAreExclusiveAndOwnerOnly)
{
    open_spec s = spec_for(path("zq1.tmg"), file_access::stream, file_form::unformatted, file_status::new_file);
    s.temporary = true;
    ASSERT_EQ(open(60, s), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path("zq1.tmg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(close(60), 0);
    s.status = file_status::replace;   // an existing name is refused whatever the status
    EXPECT_EQ(open(60, s), EEXIST);

    open_spec scratch;
    scratch.status = file_status::scratch;
    scratch.access = file_access::stream;
    scratch.form = file_form::unformatted;
    ASSERT_EQ(open(61, scratch), 0);
    EXPECT_EQ(write_bytes(61, "abc", 3), 0);
    char got[3];
    ASSERT_EQ(read_at(61, 1, got, 3), 0);
    EXPECT_EQ(std::string(got, 3), "abc");
}

TEST_F(Units, HeldFileIsReadThroughTheHandleThatCreatedIt)
{
    open_spec s = spec_for(path("zq2.tmg"), file_access::stream, file_form::unformatted, file_status::new_file);
    s.temporary = true;
    ASSERT_EQ(open(60, s), 0);
    ASSERT_EQ(write_bytes(60, framed("ABCD").data(), 12), 0);
    held_file copy;
    ASSERT_EQ(detach(60, copy), 0);
    ASSERT_TRUE(copy.holds());
    EXPECT_EQ(copy.name(), path("zq2.tmg"));
    unit_info info;
    inquire(60, info);
    EXPECT_FALSE(info.opened);
    EXPECT_EQ(read_file(path("zq2.tmg")), framed("ABCD"));   // written out when taken off its unit

    // Whatever is done to the name meanwhile, the unit reads the file that was written.
    std::filesystem::rename(path("zq2.tmg"), path("moved.tmg"));
    write_file(path("zq2.tmg"), framed("WXYZ"));
    open_spec records = spec_for("ignored", file_access::sequential, file_form::unformatted);
    records.action = file_action::read;
    ASSERT_EQ(attach(61, copy, records), 0);
    EXPECT_FALSE(copy.holds());
    std::vector<std::uint8_t> rec;
    ASSERT_EQ(read_record(61, rec), 0);
    EXPECT_EQ(std::string(rec.begin(), rec.end()), "ABCD");
    EXPECT_EQ(write_record(61, "x", 1), ios_bad_action);
    inquire(61, info);
    EXPECT_EQ(info.name, path("zq2.tmg"));
    EXPECT_EQ(info.access, file_access::sequential);

    // Off the unit and back on as a stream, at its start again.
    ASSERT_EQ(detach(61, copy), 0);
    std::filesystem::rename(path("moved.tmg"), path("zq2.tmg"));
    ASSERT_EQ(attach(62, copy, spec_for("", file_access::stream, file_form::unformatted)), 0);
    char head[4];
    ASSERT_EQ(read_at(62, 1, head, 4), 0);
    EXPECT_EQ(std::string(head, 4), le32(4));
    EXPECT_EQ(close(62, close_status::remove), 0);
    EXPECT_FALSE(std::filesystem::exists(path("zq2.tmg")));
}

TEST_F(Units, HeldFilesRefusals)
{
    held_file copy;
    EXPECT_EQ(detach(63, copy), ios_not_connected);
    EXPECT_EQ(detach(stdout_unit, copy), ios_not_connected);
    EXPECT_EQ(attach(63, copy, spec_for("", file_access::stream, file_form::unformatted)), ios_bad_option);
    EXPECT_EQ(copy.close(), 0);

    write_file(path("r.bin"), "abc");
    open_spec read_only = spec_for(path("r.bin"), file_access::stream, file_form::unformatted, file_status::old);
    read_only.action = file_action::read;
    ASSERT_EQ(open(63, read_only), 0);
    ASSERT_EQ(detach(63, copy), 0);
    // A handle opened for reading is not given out for writing.
    EXPECT_EQ(attach(64, copy, spec_for("", file_access::stream, file_form::unformatted)), ios_bad_action);
    EXPECT_TRUE(copy.holds());
    // Nor is a file that another unit has open.
    ASSERT_EQ(open(65, read_only), 0);
    EXPECT_EQ(attach(64, copy, read_only), ios_already_open);
    EXPECT_TRUE(copy.holds());
    EXPECT_EQ(close(65), 0);
    EXPECT_EQ(copy.close(close_status::remove), 0);
    EXPECT_FALSE(copy.holds());
    EXPECT_FALSE(std::filesystem::exists(path("r.bin")));
}

TEST_F(Units, InquireByUnit)
{
    unit_info info;
    ASSERT_EQ(inquire(70, info), 0);
    EXPECT_FALSE(info.opened);
    ASSERT_EQ(open(70, spec_for(path("i.bin"), file_access::sequential, file_form::unformatted, file_status::new_file)), 0);
    EXPECT_EQ(write_record(70, "abcd", 4), 0);
    ASSERT_EQ(inquire(70, info), 0);
    EXPECT_TRUE(info.opened);
    EXPECT_EQ(info.name, path("i.bin"));
    EXPECT_EQ(info.access, file_access::sequential);
    EXPECT_EQ(info.form, file_form::unformatted);
    EXPECT_EQ(info.size, 12);
    EXPECT_EQ(info.position, 13);
    ASSERT_EQ(inquire(stdout_unit, info), 0);
    EXPECT_TRUE(info.opened);
}

// The narrow queries give what inquire gives: for a unit not open, a
// standard unit, a file unit as it is written and moved, and a unit opened
// again on another file.
TEST_F(Units, NarrowQueriesAgreeWithInquire)
{
    const auto same_as_inquire = [](int unit, const char* step) {
        SCOPED_TRACE(step);
        unit_info info;
        ASSERT_EQ(inquire(unit, info), 0);
        unit_place place;
        ASSERT_EQ(inquire_place(unit, place), 0);
        EXPECT_EQ(place.opened, info.opened);
        EXPECT_EQ(place.access, info.access);
        EXPECT_EQ(place.form, info.form);
        EXPECT_EQ(place.action, info.action);
        EXPECT_EQ(place.size, info.size);
        EXPECT_EQ(place.position, info.position);
        EXPECT_EQ(file_name(unit), info.opened ? info.name : std::string());
    };
    same_as_inquire(74, "not open");
    same_as_inquire(stdout_unit, "standard output");
    const auto stream_file = [&](const char* name) {
        return spec_for(path(name), file_access::stream, file_form::unformatted, file_status::new_file);
    };
    ASSERT_EQ(open(74, stream_file("p.bin")), 0);
    same_as_inquire(74, "opened");
    ASSERT_EQ(write_bytes(74, "abcdef", 6), 0);
    same_as_inquire(74, "written");
    ASSERT_EQ(read_at(74, 3, nullptr, 0), 0);
    same_as_inquire(74, "moved back");
    ASSERT_EQ(close(74, close_status::keep), 0);
    same_as_inquire(74, "closed");
    ASSERT_EQ(open(74, stream_file("q.bin")), 0);
    same_as_inquire(74, "opened on another file");
    EXPECT_EQ(file_name(74), path("q.bin"));
}

// Transfers that go from unit to unit, and units closed, opened again on
// another file, taken off and put back between them: each transfer reaches
// the file its unit has at that moment, and a unit that has none refuses it.
TEST_F(Units, EachTransferReachesTheFileItsUnitHasNow)
{
    const auto stream_file = [&](const char* name) {
        return spec_for(path(name), file_access::stream, file_form::unformatted, file_status::new_file);
    };
    ASSERT_EQ(open(72, stream_file("a.bin")), 0);
    ASSERT_EQ(open(73, stream_file("b.bin")), 0);
    EXPECT_EQ(write_bytes(72, "a1", 2), 0);
    EXPECT_EQ(write_bytes(73, "b1", 2), 0);
    EXPECT_EQ(write_bytes(72, "a2", 2), 0);
    EXPECT_EQ(close(72), 0);
    EXPECT_EQ(write_bytes(72, "x", 1), ios_not_connected);
    EXPECT_EQ(write_bytes(73, "b2", 2), 0);
    ASSERT_EQ(open(72, stream_file("c.bin")), 0);
    EXPECT_EQ(write_bytes(72, "c1", 2), 0);
    ASSERT_EQ(open(72, stream_file("d.bin")), 0);   // c.bin closed by the open
    EXPECT_EQ(write_bytes(72, "d1", 2), 0);
    held_file held;
    ASSERT_EQ(detach(72, held), 0);
    EXPECT_EQ(write_bytes(72, "x", 1), ios_not_connected);
    char got[2];
    EXPECT_EQ(read_at(72, 1, got, 2), ios_not_connected);
    ASSERT_EQ(attach(74, held, spec_for("", file_access::stream, file_form::unformatted)), 0);
    EXPECT_EQ(write_bytes(74, "D", 1), 0);   // at the start of the file again
    ASSERT_EQ(read_at(74, 1, got, 2), 0);
    EXPECT_EQ(std::string(got, 2), "D1");
    close_all();
    EXPECT_EQ(read_file(path("a.bin")), "a1a2");
    EXPECT_EQ(read_file(path("b.bin")), "b1b2");
    EXPECT_EQ(read_file(path("c.bin")), "c1");
    EXPECT_EQ(read_file(path("d.bin")), "D1");
}

// One info asked again and again: each answer is of the unit asked about
// alone, nothing left from the answer before.
TEST_F(Units, InquiryAnswersAnewIntoTheSameInfo)
{
    ASSERT_EQ(open(75, spec_for(path("d.dat"), file_access::direct, file_form::unformatted, file_status::new_file, 4)),
              0);
    EXPECT_EQ(write_direct(75, 2, "wxyz", 4), 0);
    ASSERT_EQ(open(76, spec_for(path("s.bin"), file_access::stream, file_form::formatted, file_status::new_file)), 0);
    const auto fields = [](const unit_info& i) {
        return std::tuple(i.opened, i.name, i.access, i.form, i.action, i.recl, i.size, i.position, i.next_record);
    };
    struct answer {
        int unit;
        bool closed_first;
        unit_info want;
    };
    const std::vector<answer> answers = {
        {75, false, {true, path("d.dat"), file_access::direct, file_form::unformatted, file_action::readwrite, 4, 8, 9, 3}},
        {76, false, {true, path("s.bin"), file_access::stream, file_form::formatted, file_action::readwrite, 0, 0, 1, 0}},
        {stdout_unit, false, {true, "", file_access::sequential, file_form::formatted, file_action::readwrite, 0, -1, 0, 0}},
        {76, true, {false, "", file_access::sequential, file_form::formatted, file_action::readwrite, 0, -1, 0, 0}},
    };
    unit_info info;
    for (const answer& a : answers) {
        if (a.closed_first) {
            EXPECT_EQ(close(a.unit), 0);
        }
        ASSERT_EQ(inquire(a.unit, info), 0);
        EXPECT_EQ(fields(info), fields(a.want)) << "unit " << a.unit;
    }
}

TEST_F(Units, AppendPosition)
{
    write_file(path("log.txt"), "a\n");
    open_spec s = spec_for(path("log.txt"), file_access::sequential, file_form::formatted, file_status::old);
    s.position = file_position::append;
    ASSERT_EQ(open(71, s), 0);
    EXPECT_EQ(write_line(71, "b"), 0);
    EXPECT_EQ(close(71), 0);
    EXPECT_EQ(read_file(path("log.txt")), "a\nb\n");
}

TEST_F(Units, StandardUnitsCanBeRedirected)
{
    std::istringstream in("yes\r\nno\n");
    std::ostringstream out, err;
    set_console(&in, &out, &err);
    std::string line;
    EXPECT_EQ(read_line(stdin_unit, line), 0);
    EXPECT_EQ(line, "yes");
    EXPECT_EQ(read_line(stdin_unit, line), 0);
    EXPECT_EQ(line, "no");
    EXPECT_EQ(read_line(stdin_unit, line), ios_end_of_file);
    EXPECT_EQ(write_text(stdout_unit, "Your selection >"), 0);
    EXPECT_EQ(write_line(stdout_unit, " ok"), 0);
    EXPECT_EQ(write_line(stderr_unit, "STOP x"), 0);
    EXPECT_EQ(write_line(stdin_unit, "x"), ios_bad_action);
    set_console(nullptr, nullptr, nullptr);
    EXPECT_EQ(out.str(), "Your selection > ok\n");
    EXPECT_EQ(err.str(), "STOP x\n");
}

}  // namespace
