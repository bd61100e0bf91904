#include "har/har_files.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/termination.h"
#include "har/read_header_methods.h"
#include "hardata/har_records.h"
#include "platform/ftext.h"
#include "platform/process_end.h"

using termination::error_stop_and_end;

namespace har_files {

m_dict_str_dict_str_header_index::dict_str_dict_str_header_index_ptr index;

namespace {

m_str::str unit_key(std::int32_t unitnr) { return m_str::str_from_int(unitnr); }

m_str::str header_key(std::string_view header) { return m_str::str(platform::ftext::trim_right(header)); }

// The header found last: a writer asks for the header it builds several
// times in a row. The entry holds no share of the header, and every change
// of a unit's file index other than a new header forgets it.
struct last_found {
    std::int32_t unitnr = 0;
    std::string key;
    std::weak_ptr<header_index_types::header_index> hindex;
};
last_found last;

// The file index found last (no share of it held); forgotten with every
// change of the units' index.
struct last_file_index {
    std::int32_t unitnr = 0;
    std::weak_ptr<m_dict_str_header_index::dict_str_header_index> files;
};
last_file_index last_files;


// One header written straight to a unit's file: its name as given (at most
// 4 characters), whether it was written with labels (put7re), the position
// of its name record and the number of the unit's dictionary headers set
// before it (the dictionary only grows, so this places it in the unit's
// listing). parsed: the header read back from the file, once a caller asked
// for its model.
struct straight_header {
    std::array<char, 4> name{};
    std::uint8_t length = 0;
    bool labelled = false;
    std::int64_t pos = -1;
    std::int32_t dict_before = 0;
    std::int64_t hash = 0;  // of the name (m_str::joaat_hash_text)
    header_index_types::header_index_ptr parsed;
    std::string_view view() const { return {name.data(), length}; }
};

// The headers of a unit written straight, in the order written, with an
// open-addressing table over their names (case-blind, as the dictionary
// compares them): a header takes no allocation of its own.
class straight_table {
public:
    straight_header* find(std::string_view key) { return find(key, m_str::joaat_hash_text(key)); }
    // hash: the key's hash (m_str::joaat_hash_text).
    straight_header* find(std::string_view key, std::int64_t hash)
    {
        if (slots_.empty()) return nullptr;
        for (std::size_t s = slot_of(hash);; s = (s + 1) & (slots_.size() - 1)) {
            const std::int32_t k = slots_[s];
            if (k == 0) return nullptr;
            straight_header& h = headers_[static_cast<std::size_t>(k - 1)];
            if (m_str::equal_folded(h.view(), key)) return &h;
        }
    }
    void add(std::string_view key, std::int64_t hash, bool labelled, std::int64_t pos, std::int32_t dict_before)
    {
        straight_header h;
        key.copy(h.name.data(), h.name.size());
        h.length = static_cast<std::uint8_t>(key.size());
        h.labelled = labelled;
        h.pos = pos;
        h.dict_before = dict_before;
        h.hash = hash;
        headers_.push_back(std::move(h));
        if (2 * headers_.size() > slots_.size()) rehash(std::max<std::size_t>(64, 4 * headers_.size()));
        else place(headers_.size() - 1);
    }
    const std::vector<straight_header>& headers() const { return headers_; }

private:
    std::size_t slot_of(std::int64_t hash) const { return static_cast<std::size_t>(hash) & (slots_.size() - 1); }
    void place(std::size_t k)
    {
        std::size_t s = slot_of(headers_[k].hash);
        while (slots_[s] != 0) s = (s + 1) & (slots_.size() - 1);
        slots_[s] = static_cast<std::int32_t>(k + 1);
    }
    // size: a power of two.
    void rehash(std::size_t size)
    {
        std::size_t n = 64;
        while (n < size) n *= 2;
        slots_.assign(n, 0);
        for (std::size_t k = 0; k < headers_.size(); ++k) place(k);
    }
    std::vector<straight_header> headers_;
    std::vector<std::int32_t> slots_;  // 1 + place in headers_, 0 free
};

std::unordered_map<std::int32_t, straight_table> straight;

// The table of the unit written to last (forgotten with the units' index).
struct last_straight_table {
    std::int32_t unitnr = 0;
    straight_table* table = nullptr;
};
last_straight_table last_table;

straight_table& straight_table_of(std::int32_t unitnr)
{
    if (last_table.table == nullptr || last_table.unitnr != unitnr) last_table = {unitnr, &straight[unitnr]};
    return *last_table.table;
}

// Forgets the header, the file index and the table found last.
void forget_last_found()
{
    last = {};
    last_files = {};
    last_table = {};
}

straight_header* straight_header_of(std::int32_t unitnr, std::string_view key)
{
    const auto at = straight.find(unitnr);
    return at == straight.end() ? nullptr : at->second.find(key);
}

// The model of a header written straight: read back from the file at its
// place the first time it is asked for, into the model that the header
// model builds for the same header (only a unit that may be read has such
// headers). The unit keeps its position.
const header_index_types::header_index_ptr& model_of(std::int32_t unitnr, straight_header& h)
{
    if (h.parsed) return h.parsed;
    const std::int64_t at = har_records::stream_position(unitnr);
    header_index_types::header_index_ptr parsed;
    header_index_types::header_index_init(parsed);
    har_records::stream_seek(unitnr, h.pos);
    read_header_methods::read_back_written_header(unitnr, parsed, h.labelled);
    har_records::stream_seek(unitnr, at);
    if (parsed->header_name.view() != h.view())
        error_stop_and_end("get_header_index", "Header " + std::string(h.view()) + " not at its place on file",
                           termination::et_internal);
    h.parsed = std::move(parsed);
    return h.parsed;
}

header_index_types::header_index_ptr last_found_for(std::int32_t unitnr, std::string_view key)
{
    if (last.unitnr != unitnr || last.key != key) return nullptr;
    return last.hindex.lock();
}

void remember_found(std::int32_t unitnr, std::string_view key, const header_index_types::header_index_ptr& hindex)
{
    last.unitnr = unitnr;
    last.key = key;
    last.hindex = hindex;
}

m_dict_str_header_index::dict_str_header_index_ptr required_file_index(std::int32_t unitnr, std::string_view caller,
                                                                         std::string_view message)
{
    auto files = file_index(unitnr);
    if (!files) error_stop_and_end(caller, message, termination::et_internal);
    return files;
}

}  // namespace

m_dict_str_header_index::dict_str_header_index_ptr file_index(std::int32_t unitnr)
{
    // The unit asked for last: a writer of many headers asks for its unit's
    // file index for each of them.
    if (last_files.unitnr == unitnr)
        if (auto files = last_files.files.lock()) return files;
    auto files = index ? index->get(unit_key(unitnr)) : nullptr;
    last_files = {unitnr, files};
    return files;
}

void ensure_har_file_index(std::int32_t unitnr)
{
    forget_last_found();
    straight.erase(unitnr);
    if (!index) m_dict_str_dict_str_header_index::dict_str_dict_str_header_index_init(index);
    const m_str::str key = unit_key(unitnr);
    index->del(key);
    m_dict_str_header_index::dict_str_header_index_ptr files;
    m_dict_str_header_index::dict_str_header_index_init(files, 20, "HINDEX", true);
    index->set(key, files);
}

void add_header_to_har_file(std::int32_t unitnr, const header_index_types::header_index_ptr& hindex)
{
    if (!hindex) error_stop_and_end("add_header_to_har_file", "Problem hindex not associated", termination::et_internal);
    auto files = required_file_index(unitnr, "add_header_to_har_file", "File not in index");
    forget_last_found();
    const m_str::str key = header_key(hindex->header_name.view());
    if (straight_header* h = straight_header_of(unitnr, key.view())) {
        h->parsed = hindex;
        return;
    }
    files->set(key, hindex);
}

m_str::str generated_header_name(std::int32_t n)
{
    std::string name = "X";
    for (const std::int32_t part : {(n / 10000) % 100, (n / 100) % 100, n % 100})
        name.push_back(static_cast<char>(static_cast<unsigned char>(128 + part)));
    return m_str::str(name);
}

void get_header_index(std::int32_t unitnr, std::string_view header, header_index_types::header_index_ptr& hindex,
                      bool should_generate)
{
    hindex.reset();
    const std::string_view trimmed = platform::ftext::trim_right(header);
    hindex = last_found_for(unitnr, trimmed);
    if (hindex) return;
    auto files = required_file_index(unitnr, "get_header_index", "Unit not in Index");
    const m_str::str key(trimmed);
    hindex = files->get(key);
    if (!hindex)
        if (straight_header* h = straight_header_of(unitnr, trimmed)) hindex = model_of(unitnr, *h);
    if (hindex) {
        remember_found(unitnr, trimmed, hindex);
        return;
    }
    if (!should_generate)
        error_stop_and_end("get_header_index", "Header " + std::string(key.view()) + " not on file", termination::et_message);
    header_index_types::header_index_init(hindex);
    // Numbered by the unit's headers of either kind, as if all were in the dictionary.
    hindex->header_name = key.length() <= 4 ? key : generated_header_name(count_headers_on_file(unitnr));
    files->set(key, hindex);
    remember_found(unitnr, trimmed, hindex);
}

void get_subheader_info(std::int32_t unitnr, const m_str::str& header, const std::optional<m_str::str>& subheader,
                        header_info_types::header_info_ptr& hinfo)
{
    header_index_types::header_index_ptr hindex;
    get_header_index(unitnr, header.view(), hindex, false);
    hinfo = hindex->hinfo_dict->get(subheader ? *subheader : m_str::str("DATA"));
    if (!hinfo) error_stop_and_end("get_subheader_info", "Subheader does not exist", termination::et_internal);
}

bool file_has_header(std::int32_t unitnr, std::string_view header, std::optional<std::string_view> subheader)
{
    auto files = file_index(unitnr);
    if (!files) return false;
    const m_str::str key = header_key(header);
    auto hindex = files->get(key);
    if (!hindex) {
        straight_header* h = straight_header_of(unitnr, key.view());
        if (!h) return false;
        if (!subheader) return true;
        hindex = model_of(unitnr, *h);
    }
    return !subheader || hindex->hinfo_dict->haskey(m_str::str(*subheader));
}

void get_headers_on_file(std::int32_t unitnr, std::vector<m_str::str>& headers)
{
    std::vector<m_str::str> keys = required_file_index(unitnr, "get_headers_on_file", "File not in index")->keys();
    const auto at = straight.find(unitnr);
    if (at == straight.end()) {
        headers = std::move(keys);
        return;
    }
    headers.clear();
    headers.reserve(keys.size() + at->second.headers().size());
    std::size_t next = 0;
    for (const straight_header& h : at->second.headers()) {
        for (; next < static_cast<std::size_t>(h.dict_before) && next < keys.size(); ++next)
            headers.push_back(std::move(keys[next]));
        headers.emplace_back(h.view());
    }
    for (; next < keys.size(); ++next) headers.push_back(std::move(keys[next]));
}

std::int32_t count_headers_on_file(std::int32_t unitnr)
{
    const std::int32_t n = required_file_index(unitnr, "get_headers_on_file", "File not in index")->size();
    const auto at = straight.find(unitnr);
    return n + (at == straight.end() ? 0 : static_cast<std::int32_t>(at->second.headers().size()));
}

bool add_straight_header(std::int32_t unitnr, std::string_view header, bool labelled, std::int64_t pos)
{
    const std::string_view key = platform::ftext::trim_right(header);
    if (key.empty() || key.size() > 4) return false;
    auto files = file_index(unitnr);
    const std::int64_t hash = m_str::joaat_hash_text(key);
    if (!files || files->haskey_text(key, hash)) return false;
    straight_table& table = straight_table_of(unitnr);
    if (table.find(key, hash)) return false;
    table.add(key, hash, labelled, pos, files->size());
    return true;
}

void remove_har_file_index(std::int32_t unitnr)
{
    forget_last_found();
    straight.erase(unitnr);
    if (!index) return;
    index->del(unit_key(unitnr));
    if (index->size() == 0) index.reset();
}

void reset_index()
{
    forget_last_found();
    straight.clear();
    index.reset();
}

}  // namespace har_files
