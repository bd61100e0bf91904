/*
 * Builds the index of a header file and uses it to read or copy single headers. A walk over the
 * record lengths finds the next 4-byte record, which holds a header's name; the record after it
 * tells version 1 from version 3, and the matching parser fills the sub-headers while noting where
 * the main data stands instead of loading it. read_header_data later seeks to that position. The
 * parsers read from the unit's current position, so their reads must follow the order of the
 * records.
 */
#include "har/read_header_methods.h"

#include <string>
#include <vector>

#include "core/termination.h"
#include "core/zq_output.h"
#include "har/create_header_methods.h"
#include "har/har_files.h"
#include "hardata/har_data_read.h"
#include "hardata/har_records.h"
#include "hardata/putheaders_v1.h"
#include "hardata/read_write_error_handler.h"
#include "platform/ftext.h"
#include "platform/process_end.h"
#include "platform/units.h"

using termination::message_error;

namespace read_header_methods {

namespace {

using header_index_types::header_index;
using header_index_types::header_index_ptr;
using header_info_types::header_info;
using header_info_types::header_info_ptr;
using read_write_error_handler::check_read;
using termination::internal_error;
using read_write_error_handler::refuse_header;

// Limit handed to read_record for meta records: 65536 bytes.
constexpr std::int64_t max_meta_payload = 1 << 16;
// A labelled version 1 header carries 7 dimensions. The limit on arguments keeps dims[i] in
// read_elements within range when it is indexed by argument.
constexpr std::int32_t max_arguments_v1 = 7;

std::int32_t read_word(std::int32_t unitnr, std::int64_t at, std::int32_t& ios)
{
    std::byte word[4];
    // A failed read returns 0, which is also a valid word, so callers must look at ios before they
    // use the value.
    ios = har_records::stream_read_few_at(unitnr, at, word);
    return ios == 0 ? har_records::get_le<std::int32_t>(word) : 0;
}

// A walk over the records of a file by their length words. Each record's
// trailing length is read together with the next record's leading one when
// the file holds both, so a hop to the next record reads 8 bytes.
class frame_walk {
public:
    // caller is kept as a view and must outlive the walk; the uses below pass string literals.
    frame_walk(std::int32_t unitnr, std::string_view caller) : unitnr_(unitnr), caller_(caller) {}

    // Checks the record at p from its two length words; false at a clean end
    // of the file (p just after the last byte). Its length goes to len.
    bool at(std::int64_t p, std::int32_t& len)
    {
        const std::int64_t size = har_records::stream_size(unitnr_);
        // Positions count from 1, so a file of 100 bytes ends cleanly at position 101. Any other
        // position is expected to hold a record.
        if (p == size + 1) return false;
        std::int32_t ios = 0;
        // The remembered word is used only when it stands exactly at p; after a jump elsewhere the
        // length is read afresh.
        len = p == next_at_ ? next_ : read_word(unitnr_, p, ios);
        check_read(caller_, 1, ios, 0, 0, "");
        if (len < 0) read_write_error_handler::refuse_record(caller_, 1, read_write_error_handler::length_mismatch);
        // A record is a length word, the payload and the length again. With p = 1 and len = 4 the
        // payload fills bytes 5 to 8 and the trailing word starts at 9. The sum is made in 64 bits
        // so that a large len cannot overflow it.
        const std::int64_t tail = p + 4 + static_cast<std::int64_t>(len);
        // The trailing word ends at tail + 3, which must lie within the file; a record cut short
        // is reported as a failed read.
        if (tail + 4 > size + 1) check_read(caller_, 2, -1, 0, 0, "");
        const std::int32_t len1 = read_tail(tail, size, ios);
        check_read(caller_, 2, ios, len, len1, "");
        return true;
    }

private:
    // The trailing length word at tail, and the word after it when the file
    // holds it (kept as the next record's leading length).
    std::int32_t read_tail(std::int64_t tail, std::int64_t size, std::int32_t& ios)
    {
        // Forgotten first, so that a short or failed read leaves no old word to be taken for the
        // next length. No record stands at -1.
        next_at_ = -1;
        // Behind the last record no further length word follows, so reading 8 bytes would run past
        // the end and the trailing word is read alone.
        if (tail + 8 > size + 1) return read_word(unitnr_, tail, ios);
        std::byte words[8];
        ios = har_records::stream_read_few_at(unitnr_, tail, words);
        if (ios != 0) return 0;
        next_at_ = tail + 4;
        next_ = har_records::get_le<std::int32_t>(words + 4);
        return har_records::get_le<std::int32_t>(words);
    }

    std::int32_t unitnr_;
    std::string_view caller_;
    std::int64_t next_at_ = -1;  // where the word in next_ stands
    std::int32_t next_ = 0;
};

// ---- version 1 ----

struct meta_v1 {
    // The three texts keep their full widths of 2, 4 and 70 characters, so comparisons must allow
    // for trailing blanks.
    std::string code;
    std::string storage;
    std::string label;
    std::vector<std::int32_t> dims;
};

meta_v1 read_main_record(std::int32_t unitnr)
{
    std::vector<std::byte> payload;
    har_records::read_record(unitnr, "parse_main_header", 1, 4, max_meta_payload, payload);
    // 84 bytes are the fixed part: 4 skipped, 2 for the code, 4 for the storage, 70 for the label
    // and 4 for the number of dimensions.
    if (payload.size() < 84) refuse_header("parse_main_header", 1, "Header meta record too short");
    har_records::record_reader in(payload);
    in.skip(4);
    meta_v1 m;
    m.code = std::string(in.chars(2));
    m.storage = std::string(in.chars(4));
    m.label = std::string(in.chars(70));
    const std::int32_t k = in.i32();
    if (m.code == "03" || m.code == "DE" || m.code == "DL")
        internal_error("parse_main_header", "Found previous attempted version " + m.code);
    // Each dimension adds 4 bytes, so 7 dimensions need a payload of exactly 112. The negative
    // test comes first because k is cast to an unsigned type.
    if (k < 0 || payload.size() != 84 + 4 * static_cast<std::size_t>(k))
        refuse_header("parse_main_header", 1, "Bad number of dimensions on Header");
    for (std::int32_t j = 0; j < k; ++j) {
        m.dims.push_back(in.i32());
        if (m.dims.back() < 0) refuse_header("parse_main_header", 1, "Negative dimension on Header");
    }
    read_write_error_handler::check_shape_fits("parse_main_header", 1, m.dims);
    return m;
}

void check_consistency_v1(const meta_v1& m)
{
    // The callers let through two groups of codes: the matrices 1C, 2I and 2R with 2 dimensions,
    // and RE and RL with 7. describe_data_v1 depends on this when it takes dims[0] and dims[1] of
    // a 1C header.
    const bool matrix = m.code == "1C" || m.code == "2I" || m.code == "2R";
    if (matrix && m.dims.size() != 2) refuse_header("check_consistency_v1", 1, "Number of dimensions on Header /= 2");
    if (matrix && m.storage != "FULL") refuse_header("check_consistency_v1", 1, "Storage Type /= FULL");
    if (!matrix && m.dims.size() != 7) refuse_header("check_consistency_v1", 1, "Number of dimensions on Header /= 7");
    if (!matrix && m.storage != "FULL" && m.storage != "SPSE")
        refuse_header("check_consistency_v1", 1, "Storage Type Unknown");
}

struct se_record {
    // The number of element-name blocks that follow the record, compared at the end with the
    // number really read.
    std::int32_t nblocks = 0;
    bool dims_known = false;
    bool sets_known = false;
    std::string coefficient;
    std::vector<std::string> set_names;
    std::string statuses;
    std::vector<std::int32_t> positions;
    // Holds names for arguments of status 'e' only, in argument order; set_names, statuses and
    // positions have one entry per argument.
    std::vector<std::string> element_names;
};

se_record read_se_record(std::int32_t unitnr)
{
    std::vector<std::byte> payload;
    har_records::read_record(unitnr, "parse_set_el_v1", 1, 4, max_meta_payload, payload);
    har_records::record_reader in(payload);
    in.skip(4);
    se_record s;
    s.nblocks = in.i32();
    s.dims_known = in.i32() != 0;
    const std::int32_t n = in.i32();
    s.coefficient = std::string(in.chars(12));
    s.sets_known = in.i32() != 0;
    // 36 bytes are fixed, and each argument adds 12 for its set name, 1 for its status and 4 for
    // its position. Two arguments therefore need at least 70 bytes.
    if (payload.size() < 36 || n < 0 || n > max_arguments_v1 || payload.size() < 36 + 17 * static_cast<std::size_t>(n))
        refuse_header("parse_set_el_v1", 1, "Bad number of arguments on Header");
    for (std::int32_t i = 0; i < n; ++i) s.set_names.emplace_back(in.chars(12));
    s.statuses = std::string(in.chars(static_cast<std::size_t>(n)));
    for (std::int32_t i = 0; i < n; ++i) s.positions.push_back(in.i32());
    const std::int32_t m = in.i32();
    // Each element name adds 12 bytes and the size must match exactly: n = 2 and m = 1 make 36 +
    // 34 + 12 = 82. At most one name per argument is possible.
    if (m < 0 || m > n || payload.size() != 36 + 17 * static_cast<std::size_t>(n) + 12 * static_cast<std::size_t>(m))
        refuse_header("parse_set_el_v1", 1, "Bad number of elements on Header");
    for (std::int32_t i = 0; i < m; ++i) s.element_names.emplace_back(in.chars(12));
    return s;
}

void warn_inconsistent_set(const header_index& hindex, std::string_view set_name)
{
    // Prints two lines and returns, so read_elements carries on with the header.
    zq_output::zq_to_out_1("t", 0, m_str::str(" Set '" + std::string(platform::ftext::trim_right(set_name)) +
                                                  "' on File was defined multiple times but elements status is "
                                                  "inconsistent"));
    zq_output::zq_to_out_1("t", 0, m_str::str(" Program will continue but you might want to investigate Header '" +
                                                  std::string(hindex.header_name.view()) + "'."));
}

// Reads one element-name block of dim names of 12 characters onto the buffer.
void read_block(std::int32_t unitnr, std::int32_t dim, std::string& buffer)
{
    // Bytes from the current position to the end: size 100 and position 41 leave 60, enough for 5
    // names. The test comes before the buffer grows, so a wrong dimension cannot ask for more
    // memory than the file could fill.
    const std::int64_t room = har_records::stream_size(unitnr) - har_records::stream_position(unitnr) + 1;
    if (static_cast<std::int64_t>(dim) * 12 > room) refuse_header("parse_set_el_v1", 2, "Set larger than the file");
    const std::size_t at = buffer.size();
    buffer.append(static_cast<std::size_t>(dim) * 12, ' ');
    const std::vector<std::int32_t> shape{12, dim};
    auto ix = indexing_types::whole_array_indexer(shape);
    // The span is formed after the append, which may have moved the buffer, and covers just the
    // new names.
    putheaders_v1::read_header_1c(unitnr, std::span<char>(buffer.data() + at, buffer.size() - at), *ix);
}

// The element buffer and each argument's start ordinal; the blocks read.
std::int32_t read_elements(std::int32_t unitnr, const header_index& hindex, const se_record& s,
                           const std::vector<std::int32_t>& dims, std::string& buffer, std::vector<std::int32_t>& start)
{
    // Ordinals count 12-character names in the buffer from 1, and a start of 0 means that no names
    // are stored. Example: statuses k, e, k, where the two k arguments use the same set of 3, give
    // starts 1, 4, 1, one block read and 4 names in the buffer.
    std::int32_t ordinal = 1;
    std::int32_t nread = 0;
    std::size_t next_element = 0;
    const auto n = s.set_names.size();
    start.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const char status = s.statuses[i];
        if (status == 'e') {
            if (next_element >= s.element_names.size()) refuse_header("parse_set_el_v1", 3, "Bad number of elements on Header");
            // A single element's name comes from the label record itself, so no block is read and
            // it takes one ordinal.
            buffer += s.element_names[next_element++];
            start[i] = ordinal++;
            continue;
        }
        if (status != 'k' && status != 'u') message_error("parse_set_el_v1", "Bad ArgStatus");
        // Looks for the first earlier argument over the same set. Arguments of status 'e' are
        // passed over, because they stand for one element and not for the set.
        std::size_t j = 0;
        while (j < i && (s.statuses[j] == 'e' || s.set_names[j] != s.set_names[i])) ++j;
        if (j < i) {
            // Arguments over the same set share one block of names, which works only when their
            // sizes agree.
            if (dims[j] != dims[i]) internal_error("parse_set_el_v1", "Two sets with different different number of elements");
            if (s.statuses[j] != status) warn_inconsistent_set(hindex, s.set_names[i]);
            if (status == 'k') start[i] = start[j];
        } else if (status == 'k') {
            // The blocks stand in the file in the order in which new sets of status 'k' appear, so
            // they must be read in this order. The start is noted before ordinal moves on by the
            // set's size.
            start[i] = ordinal;
            read_block(unitnr, dims[i], buffer);
            nread += 1;
            ordinal += dims[i];
        }
    }
    return nread;
}

void parse_set_el_v1(std::int32_t unitnr, const header_index_ptr& hindex, header_info& data,
                     std::vector<std::int32_t>& dims)
{
    const se_record s = read_se_record(unitnr);
    m_str::str sub;
    // The coefficient name is recorded even when the sets are not known; the return below skips
    // the set structure alone.
    create_header_methods::set_header_sname_via_hindex(hindex, s.coefficient, sub);
    zq_list_str::list_str_append(data.friends_list, sub);
    // The file pads to 7 dimensions. With two arguments {3, 4, 1, 1, 1, 1, 1} becomes {3, 4}, and
    // the caller sees the change.
    if (s.dims_known) dims.resize(s.set_names.size());
    if (!s.sets_known) return;
    std::string buffer;
    std::vector<std::int32_t> start;
    const std::vector<std::int32_t> all_dims = dims;
    const std::int32_t nread = read_elements(unitnr, *hindex, s, all_dims, buffer, start);
    create_header_methods::setel_args a;
    a.setnames = s.set_names;
    a.argstatus = s.statuses;
    a.elements = buffer;
    a.lenelements = 12;
    a.elemaddr = start;
    a.arraydims = all_dims;
    a.elementnums = s.positions;
    create_header_methods::set_header_setel_info_via_hindex(hindex, a, sub);
    zq_list_str::list_str_append(data.friends_list, sub);
    // With a different count the unit would not stand at the start of the data, and
    // describe_data_v1 would record a wrong position.
    if (nread != s.nblocks) internal_error("parse_set_el_v1", "nunique /= nread");
}

// The "DATA" sub-header of a classic header as its meta record describes
// it, its data at the unit's position (dims: the on-file dimensions of
// types other than 1C).
void describe_data_v1(std::int32_t unitnr, header_info& data, const meta_v1& m, std::vector<std::int32_t> dims)
{
    data.onfile_dtype = m.code;
    data.onfile_storage = m.storage;
    data.issparse = m.storage == "SPSE";
    // The codes 2R, RE and RL all hold reals.
    data.data_type = m.code == "1C" ? 'c' : (m.code == "2I" ? 'i' : 'r');
    if (m.code == "1C") {
        // For characters the second dimension is the string length, not part of the shape:
        // dimensions 10 and 12 give shape {10} and length 12.
        data.onfile_dim = data_container_types::shape{m.dims[0]};
        data.onfile_clen = m.dims[1];
    } else {
        data.onfile_dim = std::move(dims);
    }
    // Must be taken after all label records have been read, because the data begin where the last
    // of them ends.
    data.data_pos = har_records::stream_position(unitnr);
}

void parse_header_v1(std::int32_t unitnr, const header_index_ptr& hindex, const meta_v1& m)
{
    hindex->headerversion = 1;
    // Checked before anything is put in the index entry apart from its version, since the steps
    // below rely on the number of dimensions.
    check_consistency_v1(m);
    m_str::str lname;
    create_header_methods::set_header_lname_via_hindex(hindex, m.label, lname);
    header_info_ptr data;
    header_info_types::header_info_init(data);
    zq_list_str::list_str_append(data->friends_list, lname);
    data->role = m_str::str("DATA");
    hindex->hinfo_dict->set(m_str::str("DATA"), data);
    // A copy, because parse_set_el_v1 may shorten it. RL and the matrix codes have no label
    // records, so their data follow the meta record directly.
    std::vector<std::int32_t> dims = m.dims;
    if (m.code == "RE") parse_set_el_v1(unitnr, hindex, *data, dims);
    describe_data_v1(unitnr, *data, m, std::move(dims));
}

// ---- version 3 ----

void parse_subheader_v3(std::int32_t unitnr, const header_index_ptr& hindex, const m_str::str& name, std::int64_t q)
{
    // q is the position of the sub-header's name record, taken before that record was read.
    create_header_methods::replicate_header_from_file(unitnr, hindex, name, q);
    if (m_str::equals_str_char(name, "DATA")) {
        // The main data are only skipped, which keeps indexing cheap, while other sub-headers are
        // loaded at once. With data type 'v' nothing is skipped and the next name record is
        // expected right here.
        if (hindex->hinfo_dict->get(name)->data_type != 'v') har_data_read::skip_data_block_v3(unitnr);
    } else {
        create_header_methods::store_data_from_file(unitnr, hindex, name);
    }
}

void parse_header_v3(std::int32_t unitnr, const header_index_ptr& hindex)
{
    hindex->headerversion = 3;
    for (;;) {
        // Noted before the read moves the unit, because parse_subheader_v3 needs the start of the
        // name record.
        const std::int64_t q = har_records::stream_position(unitnr);
        std::vector<std::byte> payload;
        har_records::read_record(unitnr, "parse_header_v3", 1, 4, max_meta_payload, payload);
        // 4 leading bytes and a name of 4 characters.
        if (payload.size() != 8) refuse_header("parse_header_v3", 1, "Sub-header name record expected");
        const std::string name(reinterpret_cast<const char*>(payload.data()) + 4, 4);
        if (name == "    ") internal_error("parse_header_v3", "Problem blanks when subhead expected");
        // Leaves the unit just behind the end record, where the search for the next header starts.
        if (name == "END ") return;
        parse_subheader_v3(unitnr, hindex, m_str::str(name), q);
    }
}

void parse_main_header(std::int32_t unitnr, const header_index_ptr& hindex)
{
    // Both versions begin with the same kind of meta record, so its checks on size and dimensions
    // apply to version 3 as well.
    const meta_v1 m = read_main_record(unitnr);
    if (m.code == "1C" || m.code == "2I" || m.code == "2R" || m.code == "RE" || m.code == "RL")
        parse_header_v1(unitnr, hindex, m);
    else if (m.code == "V3")
        parse_header_v3(unitnr, hindex);
    else
        internal_error("parse_main_header", "Bad Header Type " + m.code);
}

// The name record at p, where the unit stands: the header's place and name,
// which the record checks name from here on.
void read_name_record(std::int32_t unitnr, header_index& hindex, std::int64_t p)
{
    std::vector<std::byte> payload;
    har_records::read_record(unitnr, "parse_next_header", 3, 0, 4, payload);
    const std::string name(reinterpret_cast<const char*>(payload.data()), 4);
    read_write_error_handler::set_error_info(unitnr, name);
    hindex.pos = p;
    // The index keeps the name without trailing blanks, while the error information got all 4
    // characters.
    hindex.header_name = m_str::str(platform::ftext::trim_right(name));
}

// The position of the next name record from p on, or -1 at the end.
std::int64_t find_next_header(std::int32_t unitnr, std::int64_t p)
{
    std::int32_t len = 0;
    frame_walk walk(unitnr, "parse_next_header");
    while (walk.at(p, len)) {
        // A payload of exactly 4 bytes is what marks a header name, so other records in the file
        // must have a different length.
        if (len == 4) return p;
        // On to the next record: the payload and its two length words, for example 20 bytes for a
        // payload of 12.
        p += static_cast<std::int64_t>(len) + 8;
    }
    return -1;
}

}  // namespace

void parse_next_header(std::int32_t unitnr, const header_index_ptr& hindex, bool& at_end)
{
    read_write_error_handler::set_error_info(unitnr, "To be identified");
    if (!hindex) internal_error("parse_next_header", "Problem hinfo not associated");
    platform::units::unit_info info;
    platform::units::inquire(unitnr, info);
    // Positions here are byte positions, and seeking to them needs stream access.
    if (info.access != platform::units::file_access::stream)
        internal_error("parse_next_header", "Problem access /= STREAM");
    // After a version 1 header the unit still stands at the start of its data; the walk hops over
    // those records to reach the next name.
    const std::int64_t p = find_next_header(unitnr, info.position);
    at_end = p < 0;
    // At the end of the file hindex stays unfilled, so callers must test at_end before they use
    // it.
    if (at_end) return;
    // The walk's own reads have moved the unit, so it is set back to the name record.
    har_records::stream_seek(unitnr, p);
    read_name_record(unitnr, *hindex, p);
    parse_main_header(unitnr, hindex);
}

void read_back_written_header(std::int32_t unitnr, const header_index_ptr& hindex, bool labelled)
{
    read_write_error_handler::set_error_info(unitnr, "To be identified");
    if (!hindex) internal_error("read_back_written_header", "Problem hinfo not associated");
    // No search here: the unit must already stand at the name record of the header to be read
    // back.
    read_name_record(unitnr, *hindex, har_records::stream_position(unitnr));
    const meta_v1 m = read_main_record(unitnr);
    const bool labels = m.code == "RE";
    // RE is accepted only when labels were asked for, RL with or without them; other codes are an
    // error.
    if ((!labels && m.code != "RL") || (labels && !labelled))
        internal_error("read_back_written_header", "Bad Header Type " + m.code);
    check_consistency_v1(m);
    // In the order the labelled array output builds them: the header name
    // and "DATA", the long name, the coefficient name and the structure.
    const std::string header(hindex->header_name.view());
    // Makes "DATA" without an array or indexer. describe_data_v1 adds the type, shape and position
    // at the end.
    const header_info_ptr data = create_header_methods::set_header_data_via_hindex(*hindex, header, 'r', std::nullopt, nullptr);
    const m_str::str data_name("DATA");
    m_str::str sub;
    create_header_methods::set_header_lname_via_hindex(hindex, m.label, sub);
    create_header_methods::add_header_friend(*hindex, header, data_name, sub);
    // Needed just as an argument that parse_set_el_v1 may shorten; the result is not used
    // afterwards.
    std::vector<std::int32_t> dims = m.dims;
    if (labels) {
        // This call adds its sub-headers to the friends of "DATA" itself, so add_header_friend is
        // not needed as it is in the other branch.
        parse_set_el_v1(unitnr, hindex, *data, dims);
    } else if (labelled) {
        // An RL header has no label record to take the coefficient name from, so its sub-header is
        // set here.
        create_header_methods::set_header_sname_via_hindex(hindex, "", sub);
        create_header_methods::add_header_friend(*hindex, header, data_name, sub);
    }
    hindex->headerversion = 1;
    // The data's shape as written: all 7 dimensions of the record.
    describe_data_v1(unitnr, *data, m, m.dims);
}

void create_har_file_index(std::int32_t unitnr)
{
    har_files::ensure_har_file_index(unitnr);
    for (;;) {
        // A new entry for each header, because the one before has been handed to the file's index.
        // The last one, made before the end is noticed, is dropped.
        header_index_ptr hindex;
        header_index_types::header_index_init(hindex);
        bool at_end = false;
        parse_next_header(unitnr, hindex, at_end);
        if (at_end) return;
        har_files::add_header_to_har_file(unitnr, hindex);
    }
}

void read_header_data(std::int32_t unitnr, std::string_view header, std::optional<std::string_view> subheader)
{
    read_write_error_handler::set_error_info(unitnr, header);
    header_index_ptr hindex;
    har_files::get_header_index(unitnr, header, hindex, false);
    const m_str::str name(platform::ftext::trim_right(subheader.value_or("DATA")));
    auto h = hindex->hinfo_dict->get(name);
    if (!h)
        message_error("read_header_data", "Subheader " + std::string(name.view()) + " not on header " +
                                             std::string(platform::ftext::trim_right(header)));
    // A negative position means that no place in the file was recorded for this sub-header, so
    // there is nothing to seek to.
    if (h->data_pos < 0) internal_error("read_header_data", "POS <0");
    har_records::stream_seek(unitnr, h->data_pos);
    // The version decides the layout of the data records, which start at the position just set.
    if (hindex->headerversion == 3) har_data_read::read_data_v3(unitnr, *h);
    else har_data_read::read_data_v1(unitnr, *h);
}

void transfer_header(std::string_view header, std::int32_t inunit, std::int32_t outunit)
{
    // Both tests come before the first write, so a refused transfer leaves the output file as it
    // was.
    if (!har_files::file_has_header(inunit, header)) message_error("transfer_header", "Header Not on Infile upon transfer");
    if (har_files::file_has_header(outunit, header))
        message_error("transfer_header", "Header already on Outfile upon transfer");
    header_index_ptr source;
    har_files::get_header_index(inunit, header, source, false);
    read_write_error_handler::set_error_info(inunit, header);
    // The copy goes behind the last byte; positions count from 1, hence the + 1.
    const std::int64_t start = har_records::stream_size(outunit) + 1;
    std::int64_t p = source->pos;
    std::int32_t len = 0;
    std::vector<std::byte> record;
    frame_walk walk(inunit, "transfer_header");
    // Checks that the position from the index really holds a 4-byte name record, and gives the
    // loop its first length.
    if (!walk.at(p, len) || len != 4) internal_error("transfer_header", "Not at Header ???");
    har_records::stream_seek(outunit, start);
    // The test stands at the end because the header's own name record has length 4 too and would
    // stop the loop at once. It ends at the next header's name or at the end of the file.
    do {
        // The record is copied byte for byte with both length words, so the data are neither
        // decoded nor converted. The name record takes 12 bytes.
        record.resize(static_cast<std::size_t>(len) + 8);
        har_records::stream_seek(inunit, p);
        check_read("transfer_header", 3, har_records::stream_read(inunit, record), 0, 0, "");
        read_write_error_handler::check_write("transfer_header", 4, har_records::stream_write(outunit, record), outunit);
        p += static_cast<std::int64_t>(len) + 8;
    } while (walk.at(p, len) && len != 4);
    // The copy is parsed again from the output file instead of reusing the source's index entry,
    // because its positions differ there.
    har_records::stream_seek(outunit, start);
    header_index_ptr copy;
    header_index_types::header_index_init(copy);
    bool at_end = false;
    parse_next_header(outunit, copy, at_end);
    if (!at_end) har_files::add_header_to_har_file(outunit, copy);
}

}  // namespace read_header_methods
