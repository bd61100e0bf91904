// Files indexed when opened and read back through the index: headers of both
// versions, labels and sets, every memory type, copies between units, and
// refusals of files that the format does not allow.
#include <gtest/gtest.h>

#include "har_file_fixture.h"

namespace {

using namespace har_file_tests;

std::vector<float> ramp(std::size_t n)
{
    std::vector<float> v(n);
    // Values run from -40 to 56 and repeat every 97 elements. They are whole numbers that a float
    // holds exactly, so tests can compare with plain equality. As 97 does not divide 100,
    // neighbouring columns of a 100 x 100 matrix differ: element 0 is -40 and element 100 is -37,
    // which exposes data put in the wrong column.
    for (std::size_t k = 0; k < n; ++k) v[k] = static_cast<float>(k % 97) - 40.0f;
    return v;
}

TEST(har_parser, empty_file_gives_an_empty_index)
{
    // The fixture indexes the file in its constructor, so zero bytes must get through indexing
    // without a stop.
    har_file f;
    std::vector<m_str::str> keys;
    har_files::get_headers_on_file(test_unit, keys);
    EXPECT_TRUE(keys.empty());
}

TEST(har_parser, later_headers_are_found_behind_many_data_records)
{
    har_file f;
    // 10000 reals take 40000 bytes, and indexing has to step over all of them to reach the header
    // that follows.
    auto big = ramp(100 * 100);
    std::vector<std::int32_t> small{5, 6};
    create_header_methods::set_header_data_obj(test_unit, "BIG", 'r', std::nullopt,
                                               array_args(big, {100, 100}, &data_array::real4));
    create_header_methods::set_header_data_obj(test_unit, "SMAL", 'i', std::nullopt,
                                               array_args(small, {2}, &data_array::int4));
    m_str::str sub;
    // The call hands back in sub the name of the sub-header it made. Linking that to DATA as a
    // friend is what lets the lookup by role further down start from DATA's friends list.
    create_header_methods::set_header_lname_via_hname(test_unit, "BIG", "A big matrix", sub);
    create_header_methods::add_header_friend(test_unit, "BIG", m_str::str("DATA"), sub);
    har_data_write::write_header_to_file(test_unit, "BIG");
    har_data_write::write_header_to_file(test_unit, "SMAL");
    // Rebuilding the index from the file's bytes makes the checks below test what was written, not
    // the headers built in memory.
    f.reindex();
    std::vector<m_str::str> keys;
    har_files::get_headers_on_file(test_unit, keys);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], "BIG");
    EXPECT_EQ(keys[1], "SMAL");
    const auto d = data_of("big");
    // The header was built with letter r and no sets, so its type on file is 2R; the same letter
    // with sets gives RE.
    EXPECT_EQ(d->onfile_dtype.full(), "2R");
    EXPECT_EQ(*d->onfile_dim, (std::vector<std::int32_t>{100, 100}));
    header_index_types::header_index_ptr h;
    har_files::get_header_index(test_unit, "BIG", h, false);
    header_info_types::header_info_ptr lname;
    m_str::str lname_sub;
    header_index_types::get_header_friend_by_role(*h, d->friends_list, "LongName", lname, lname_sub);
    ASSERT_TRUE(lname);
    EXPECT_EQ(lname->in_data.str_dat().front(), "A big matrix");
    std::vector<float> back(big.size());
    // Registering names the destination and reading fills it. The arguments hold a span over back,
    // not a copy, so the vector must stay alive and keep its size until the read is done.
    create_header_methods::register_header_data_obj(test_unit, "BIG", std::nullopt,
                                                    array_args(back, {100, 100}, &data_array::real4));
    read_header_methods::read_header_data(test_unit, "BIG");
    EXPECT_EQ(back, big);
    // A fresh, zeroed vector is registered for the second read, so values left by the first cannot
    // make the comparison pass.
    std::vector<float> again(big.size());
    create_header_methods::register_header_data_obj(test_unit, "BIG", std::nullopt,
                                                    array_args(again, {100, 100}, &data_array::real4));
    read_header_methods::read_header_data(test_unit, "BIG");
    EXPECT_EQ(again, big) << "reading twice reads from the same place";
}

// A real header over sets: REG (3 known elements) twice, one fixed element
// of COM, and an integer set.
void write_labelled(std::string_view header)
{
    // The header is built on a span over this vector. Static storage keeps that memory valid after
    // the function returns, while the header is still in the index.
    static std::vector<float> v = ramp(3 * 3 * 1 * 2);
    create_header_methods::set_header_data_obj(test_unit, header, 'r', std::nullopt,
                                               array_args(v, {3, 3, 1, 2}, &data_array::real4));
    m_str::str sub;
    create_header_methods::set_header_sname_via_hname(test_unit, header, "flows", sub);
    create_header_methods::add_header_friend(test_unit, header, m_str::str("DATA"), sub);
    const std::vector<std::string> sets{"REG", "REG", "COM", "YEARS"};
    // Names lie end to end in 12-character cells, so each must be padded to exactly 12. The
    // addresses below count cells from 1: both REG arguments start at cell 1 and take 3 names, COM
    // takes cell 4, and YEARS has 0 because it has no names.
    const std::string elements = "north       south       east        wheat-and-ri";
    const std::vector<std::int32_t> addr{1, 1, 4, 0};
    const std::vector<std::int32_t> dims{3, 3, 1, 2};
    // COM is fixed at element number 5 of its set; the other arguments have no fixed element and
    // give 0.
    const std::vector<std::int32_t> nums{0, 0, 5, 0};
    create_header_methods::setel_args a;
    a.setnames = sets;
    // One letter for each argument, in order: k for a set with known elements, e for a single
    // fixed element, u for the set without names.
    a.argstatus = "kkeu";
    a.elements = elements;
    a.lenelements = 12;
    a.elemaddr = addr;
    a.arraydims = dims;
    a.elementnums = nums;
    create_header_methods::set_header_setel_info_via_hname(test_unit, header, a, sub);
    create_header_methods::add_header_friend(test_unit, header, m_str::str("DATA"), sub);
    har_data_write::write_header_to_file(test_unit, header);
}

TEST(har_parser, sets_and_elements_of_a_classic_real_header)
{
    har_file f;
    write_labelled("FLOW");
    const auto records = records_of(f.bytes_on_file());
    ASSERT_GE(records.size(), 4u);
    // The expected bytes are put together by hand so that the writer is checked independently of
    // the reader. The 4 is the number of arguments; it sets the length of the name, status and
    // element number lists. The last count, 1, announces the single fixed element name after it.
    bytes se;
    se.blanks(4).i32(1).i32(1).i32(4).text("flows       ").i32(1);
    se.text("REG         REG         COM         YEARS       ").text("kkeu").i32(0).i32(0).i32(5).i32(0);
    se.i32(1).text("wheat-and-ri");
    // Record 0 is the header name and record 1 the meta record, so the set record comes third.
    EXPECT_EQ(records[2], se.str()) << "one element-name block for the two REG arguments";
    f.reindex();
    header_index_types::header_index_ptr h;
    har_files::get_header_index(test_unit, "FLOW", h, false);
    const auto d = data_of("FLOW");
    EXPECT_EQ(d->onfile_dtype.full(), "RE");
    EXPECT_EQ(*d->onfile_dim, (std::vector<std::int32_t>{3, 3, 1, 2}));
    header_info_types::header_info_ptr st;
    m_str::str st_name;
    header_index_types::get_header_friend_by_role(*h, d->friends_list, "SetElStruc", st, st_name);
    ASSERT_TRUE(st);
    const auto pairs = st->in_data.str_dat();
    // Each argument takes two entries, its set name and then the name of the sub-header describing
    // it, so argument k (from 0) has entries 2k and 2k+1. Four arguments give 8; COM's sub-header
    // is at 5 and that of YEARS at 7.
    ASSERT_EQ(pairs.size(), 8u);
    EXPECT_EQ(pairs[0], "REG");
    EXPECT_EQ(pairs[1], pairs[3]) << "both REG arguments share one element set";
    const auto reg = h->hinfo_dict->get(pairs[1]);
    ASSERT_EQ(reg->in_data.str_dat().size(), 3u);
    EXPECT_EQ(reg->in_data.str_dat()[2], "east");
    const auto element = h->hinfo_dict->get(pairs[5]);
    EXPECT_EQ(element->role, "ElementInd");
    EXPECT_EQ(element->in_data.str_dat().front(), "wheat-and-ri");
    EXPECT_EQ(h->hinfo_dict->get(pairs[7])->role, "IntegerSet");
    std::vector<float> back(18);
    create_header_methods::register_header_data_obj(test_unit, "FLOW", std::nullopt,
                                                    array_args(back, {3, 3, 1, 2}, &data_array::real4));
    read_header_methods::read_header_data(test_unit, "FLOW");
    EXPECT_EQ(back, ramp(18));
}

TEST(har_parser, version_3_header_under_a_long_name)
{
    har_file f;
    // These values are exact in four bytes as well, so reading them into floats below can be
    // compared without a tolerance.
    std::vector<double> v{1.5, -2.25, 0, 4};
    create_header_methods::set_header_data_obj(test_unit, "LONGNAME1", 'd', std::nullopt,
                                               array_args(v, {2, 2}, &data_array::real8));
    m_str::str sub;
    create_header_methods::set_header_lname_via_hname(test_unit, "LONGNAME1", "Eight-byte reals", sub);
    create_header_methods::add_header_friend(test_unit, "LONGNAME1", m_str::str("DATA"), sub);
    header_index_types::header_index_ptr built;
    har_files::get_header_index(test_unit, "LONGNAME1", built, false);
    // The order is taken before writing, so it is that of the dictionary as built and not one read
    // back from the file.
    const auto order = built->hinfo_dict->keys();
    har_data_write::write_header_to_file(test_unit, "LONGNAME1");
    const auto records = records_of(f.bytes_on_file());
    EXPECT_EQ(records[0], "X\x80\x80\x80");
    std::vector<std::string> on_file;
    for (const auto& r : records)
        if (r.size() == 8 && r.substr(0, 4) == "    " && r != "    END ") on_file.push_back(r.substr(4));
    ASSERT_EQ(on_file.size(), order.size());
    for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(order[k], on_file[k]) << "sub-headers in dictionary order";
    f.reindex();
    EXPECT_TRUE(har_files::file_has_header(test_unit, "longname1"));
    header_index_types::header_index_ptr h;
    har_files::get_header_index(test_unit, "LONGNAME1", h, false);
    EXPECT_EQ(h->headerversion, 3);
    // The first record holds just the generated name, yet after indexing header_name is the long
    // one, so the long name is recovered from elsewhere in the header.
    EXPECT_EQ(h->header_name, "LONGNAME1");
    EXPECT_TRUE(h->hinfo_dict->get(m_str::str("DATA"))->in_data.d_dat().empty()) << "bulk data stay on file";
    // Unlike the data, the long name is loaded while indexing. Its sub-header was the first label
    // added and so is numbered 0001.
    EXPECT_EQ(h->hinfo_dict->get(m_str::str("0001"))->in_data.str_dat().front(), "Eight-byte reals");
    // The file holds eight-byte reals and the destination four-byte ones: this pair is converted,
    // where real to integer is refused.
    std::vector<float> back(4);
    create_header_methods::register_header_data_obj(test_unit, "LONGNAME1", std::nullopt,
                                                    array_args(back, {2, 2}, &data_array::real4));
    read_header_methods::read_header_data(test_unit, "LONGNAME1");
    EXPECT_EQ(back, (std::vector<float>{1.5f, -2.25f, 0.0f, 4.0f}));
}

TEST(har_parser, incompatible_types_are_refused_with_both_names)
{
    har_file f;
    std::vector<float> v{1, 2};
    create_header_methods::set_header_data_obj(test_unit, "REAL", 'r', std::nullopt,
                                               array_args(v, {2}, &data_array::real4));
    har_data_write::write_header_to_file(test_unit, "REAL");
    f.reindex();
    // Registering an integer destination for a real header is accepted; the types are compared
    // when the read is made, so only the read runs under run_to_stop.
    std::vector<std::int32_t> back(2);
    create_header_methods::register_header_data_obj(test_unit, "REAL", std::nullopt,
                                                    array_args(back, {2}, &data_array::int4));
    const auto r = run_to_stop([] { read_header_methods::read_header_data(test_unit, "REAL"); });
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("   Can not read 4byte Real into array of type 4byte Integer"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("incompatible data types on file and demanded by user"), std::string::npos) << r.out;
}

TEST(har_parser, transfer_copies_records_of_any_length)
{
    // Declared first so that the directory is destroyed last, after unit 62 has been closed at the
    // end of the test.
    testsupport::temp_dir dir;
    const std::string other = (dir / "out.har").string();
    ASSERT_TRUE(open_stream(62, other, true));
    // Unit 62 is opened without the fixture, so it has to be put in the index here before a header
    // can be transferred to it, and be removed and closed by hand below.
    har_files::ensure_har_file_index(62);
    std::vector<double> big(7996);
    // Every value is distinct, nonzero and exact in binary, from 1 up to 1999.75, so a lost,
    // repeated or shifted record shows up in the comparison. The values alone take 63968 bytes.
    for (std::size_t k = 0; k < big.size(); ++k) big[k] = 0.25 * static_cast<double>(k) + 1;
    {
        har_file f;
        create_header_methods::set_header_data_obj(test_unit, "D8", 'd', std::nullopt,
                                                   array_args(big, {7996}, &data_array::real8));
        // A header behind D8 gives the copy a place where it must stop: NEXT must not turn up on
        // unit 62.
        std::vector<std::int32_t> after{1};
        create_header_methods::set_header_data_obj(test_unit, "NEXT", 'i', std::nullopt,
                                                   array_args(after, {1}, &data_array::int4));
        har_data_write::write_header_to_file(test_unit, "D8");
        har_data_write::write_header_to_file(test_unit, "NEXT");
        f.reindex();
        // The name is matched without regard to case here too. The transfer also enters the header
        // in the index of unit 62, which is why it can be read there without indexing that file
        // again.
        read_header_methods::transfer_header("d8", test_unit, 62);
        const auto twice = run_to_stop([] { read_header_methods::transfer_header("D8", test_unit, 62); });
        EXPECT_NE(twice.out.find("Header already on Outfile upon transfer"), std::string::npos) << twice.out;
        const auto missing = run_to_stop([] { read_header_methods::transfer_header("NONE", test_unit, 62); });
        EXPECT_NE(missing.out.find("Header Not on Infile upon transfer"), std::string::npos) << missing.out;
    }
    // The fixture has gone out of scope, so the source is closed and what follows can come from
    // unit 62 alone.
    EXPECT_FALSE(har_files::file_has_header(62, "NEXT"));
    std::vector<double> back(big.size());
    create_header_methods::register_header_data_obj(62, "D8", std::nullopt, array_args(back, {7996}, &data_array::real8));
    read_header_methods::read_header_data(62, "D8");
    EXPECT_EQ(back, big);
    har_files::remove_har_file_index(62);
    platform::units::close(62);
}

}  // namespace

namespace {

using namespace har_file_tests;

TEST(har_parser, refusals_of_headers_the_format_does_not_allow)
{
    struct refusal {
        const char* what;
        std::string file;
        int code;
        const char* message;
    };
    const std::string good_data = record(bytes().blanks(4).i32(1).i32(1).i32(1).i32(1).i32(1).i32(1).i32(1).i32(7));
    // A set record claiming 8 arguments. Each argument takes 17 bytes, 12 for the set name, 1 for
    // the status letter and 4 for the element number, so 8 * 17 blanks give the lists their full
    // length and the count itself is what gets refused.
    bytes se_eight;
    se_eight.blanks(4).i32(0).i32(1).i32(8).blanks(12).i32(0).blanks(8 * 17).i32(0);
    bytes v3_meta;
    v3_meta.blanks(8).text("rtFULLDATA      ").i32(16);
    // Sixteen sizes of 1 describe a single value, so the refusal comes from the number of
    // dimensions and not from the amount of data.
    for (int k = 0; k < 16; ++k) v3_meta.i32(1);
    // Marks a header as version 3 with a record shaped like a classic meta record: code V3,
    // storage Ver3, 70 characters of text (48 and 22 blanks) and a dimension count of 0.
    const std::string v3_start =
        name_record("VTHR") +
        record(bytes().blanks(4).text("V3Ver3").text("This record only distinguishes V1 and V3 headers").blanks(22).i32(0));
    bytes v3_ok_meta;
    v3_ok_meta.blanks(8).text("rtFULLDATA      ").i32(1).i32(3);
    // The counts of records to come are 3 and then 1, where 2 has to follow 3.
    bytes rec3 = v3_head(3, 1, 1);
    rec3.f32(1);
    bytes rec1 = v3_head(1, 1, 2);
    rec1.f32(2);
    // Each file is valid up to the point its case is about. Two sizes of 2147483647 multiply to
    // about 4.6e18, which still fits in 64 signed bits, so the overflow case needs a third. A
    // two-dimensional classic meta record is 92 bytes long, so a closing length word of 93
    // contradicts it. The half length word is given its size of 2 explicitly because its second
    // byte is zero and would end the string.
    const refusal cases[] = {
        {"earlier layout DE", name_record("OLDH") + record(v1_meta("DE", "FULL", {1, 1})), 4,
         "Found previous attempted version DE"},
        {"unknown type code", name_record("ODDH") + record(v1_meta("9Z", "FULL", {1, 1})), 4, "Bad Header Type 9Z"},
        {"2I with 3 dimensions", name_record("INT3") + record(v1_meta("2I", "FULL", {1, 1, 1})), 1,
         "Number of dimensions on Header /= 2"},
        {"2I sparse", name_record("INTS") + record(v1_meta("2I", "SPSE", {1, 1})) + good_data, 1, "Storage Type /= FULL"},
        {"RL with 2 dimensions", name_record("RL2D") + record(v1_meta("RL", "FULL", {1, 1})), 1,
         "Number of dimensions on Header /= 7"},
        {"RL of unknown storage", name_record("RLXS") + record(v1_meta("RL", "ABCD", {1, 1, 1, 1, 1, 1, 1})), 1,
         "Storage Type Unknown"},
        {"dimension count beyond the record", name_record("BADK") + record(bytes().blanks(4).text("2IFULL").blanks(70).i32(9).i32(1)),
         1, "Bad number of dimensions on Header"},
        {"dimensions whose product passes 64 bits",
         name_record("HUGE") + record(v1_meta("RL", "FULL", {2147483647, 2147483647, 2147483647, 1, 1, 1, 1})), 1,
         "Header dimensions too large"},
        {"negative dimension", name_record("NEGD") + record(v1_meta("2I", "FULL", {-1, 1})), 1,
         "Negative dimension on Header"},
        {"eight arguments", name_record("ARG8") + record(v1_meta("RE", "FULL", {1, 1, 1, 1, 1, 1, 1})) + record(se_eight),
         1, "Bad number of arguments on Header"},
        {"sixteen version-3 dimensions",
         v3_start + record(bytes().blanks(4).text("DATA")) + record(v3_meta), 1, "Bad number of dimensions on sub-header"},
        {"blank sub-header name", v3_start + record(bytes().blanks(8)), 4, "Problem blanks when subhead expected"},
        {"records to come not falling by one",
         v3_start + record(bytes().blanks(4).text("DATA")) + record(v3_ok_meta) + record(bytes().blanks(8).i32(0)) +
             record(rec3) + record(rec1),
         4, "nrec problem"},
        {"file ending inside a length word", name_record("ABCD") + std::string("\x5c\x00", 2), 4,
         "End of file during read"},
        {"length words that differ", name_record("ABCD") + bytes().i32(92).str() + v1_meta("2I", "FULL", {1, 1}).str() +
                                          bytes().i32(93).str(),
         4, "Record length mismatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A plain unit_file is used because har_file indexes in its constructor, and the stop
        // would then happen outside run_to_stop.
        unit_file file(c.file);
        ASSERT_TRUE(file.connected());
        const auto r = run_to_stop([] {
            har_records::stream_seek(test_unit, 1);
            read_header_methods::create_har_file_index(test_unit);
        });
        EXPECT_EQ(r.code, c.code);
        // The message may arrive on either stream, so both are searched together.
        EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
        // unit_file does not touch the index, so the entry is dropped here before the next case
        // uses the same unit.
        har_files::remove_har_file_index(test_unit);
    }
}

}  // namespace
