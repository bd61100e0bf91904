#include "har/har_files.h"

#include <memory>
#include <string>

#include "core/termination.h"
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

void forget_last_found() { last = {}; }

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
    return index ? index->get(unit_key(unitnr)) : nullptr;
}

void ensure_har_file_index(std::int32_t unitnr)
{
    forget_last_found();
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
    files->set(header_key(hindex->header_name.view()), hindex);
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
    if (hindex) {
        remember_found(unitnr, trimmed, hindex);
        return;
    }
    if (!should_generate)
        error_stop_and_end("get_header_index", "Header " + std::string(key.view()) + " not on file", termination::et_message);
    header_index_types::header_index_init(hindex);
    hindex->header_name = key.length() <= 4 ? key : generated_header_name(files->size());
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
    auto hindex = files->get(header_key(header));
    if (!hindex) return false;
    return !subheader || hindex->hinfo_dict->haskey(m_str::str(*subheader));
}

void get_headers_on_file(std::int32_t unitnr, std::vector<m_str::str>& headers)
{
    headers = required_file_index(unitnr, "get_headers_on_file", "File not in index")->keys();
}

void remove_har_file_index(std::int32_t unitnr)
{
    forget_last_found();
    if (!index) return;
    index->del(unit_key(unitnr));
    if (index->size() == 0) index.reset();
}

void reset_index()
{
    forget_last_found();
    index.reset();
}

}  // namespace har_files
