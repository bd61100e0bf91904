// Test helpers for whole header-array files: a temporary file on the test
// unit with its file index, headers built and written through the library,
// and reading them back through the index.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "har/create_header_methods.h"
#include "har/har_data_write.h"
#include "har/har_files.h"
#include "har/read_header_methods.h"
#include "hardata/test_records.h"

namespace har_file_tests {

using namespace test_records;
using data_container_types::data_array;
using data_container_types::set_data_args;

// A header-array file on the test unit: opened for stream access with the
// given bytes, indexed at once, dropped from the index and closed at the end.
class har_file {
public:
    explicit har_file(const std::string& initial = "") : file_(initial) { reindex(); }
    ~har_file() { har_files::remove_har_file_index(test_unit); }
    har_file(const har_file&) = delete;
    har_file& operator=(const har_file&) = delete;
    // Indexes the file again from its first byte, as opening it does.
    void reindex()
    {
        har_records::stream_seek(test_unit, 1);
        read_header_methods::create_har_file_index(test_unit);
    }
    std::string bytes_on_file()
    {
        const std::int64_t at = har_records::stream_position(test_unit);
        std::string all(static_cast<std::size_t>(har_records::stream_size(test_unit)), '\0');
        har_records::stream_seek(test_unit, 1);
        har_records::stream_read(test_unit, std::as_writable_bytes(std::span<char>(all)));
        har_records::stream_seek(test_unit, at);
        return all;
    }
    const std::string& path() const { return file_.path(); }

private:
    unit_file file_;
};

template <class T>
set_data_args array_args(std::vector<T>& v, std::vector<std::int32_t> dims,
                         data_array (*make)(std::span<T>, std::shared_ptr<void>))
{
    set_data_args a;
    a.array = make(v, {});
    a.data_dim = std::move(dims);
    return a;
}

inline set_data_args char_args(std::vector<char>& v, std::int32_t len, std::vector<std::int32_t> dims)
{
    set_data_args a;
    a.array = data_array::chars(v);
    a.data_dim = std::move(dims);
    a.c_len = len;
    return a;
}

inline std::string name_record(std::string_view name) { return record(bytes().text(name)); }

// A classic meta record.
inline bytes v1_meta(std::string_view code, std::string_view storage, std::vector<std::int32_t> dims,
                     std::string_view lname = "")
{
    bytes b;
    b.blanks(4).text(code).text(storage).text(std::string(lname) + std::string(70 - lname.size(), ' '));
    b.i32(static_cast<std::int32_t>(dims.size()));
    for (const auto d : dims) b.i32(d);
    return b;
}

// The records of a file: each payload in order.
inline std::vector<std::string> records_of(const std::string& file)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at + 4 <= file.size()) {
        std::int32_t n = 0;
        std::memcpy(&n, file.data() + at, 4);
        if (n < 0 || at + 8 + static_cast<std::size_t>(n) > file.size()) break;
        out.push_back(file.substr(at + 4, static_cast<std::size_t>(n)));
        at += 8 + static_cast<std::size_t>(n);
    }
    return out;
}

// A header's DATA sub-header as indexed.
inline header_info_types::header_info_ptr data_of(std::string_view header)
{
    header_info_types::header_info_ptr h;
    har_files::get_subheader_info(test_unit, m_str::str(header), std::nullopt, h);
    return h;
}

}  // namespace har_file_tests
