// A small writer of sequential records for fixtures of the "4b" form: name
// records, classic array records (blank prefix, records to come, total,
// count here, elements) and raw records, each framed by its two length words;
// and a temporary file connected to a unit, sequential or stream.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/stop_capture.h"
#include "core/termination_seams.h"
#include "hardata/test_records.h"
#include "platform/units.h"
#include "support/process.h"

namespace seq_fixture {

using test_records::bytes;

class seq_writer {
public:
    // A record of the given payload.
    seq_writer& raw(const bytes& payload)
    {
        file_ += test_records::record(payload);
        return *this;
    }
    seq_writer& name(std::string_view header) { return raw(bytes().text(header)); }
    // One array record: prefix, records to come, total, count, then the payload of the elements.
    seq_writer& array_record(std::int32_t krec, std::int32_t total, std::int32_t nhere, const bytes& elements,
                             std::string_view prefix = "    ")
    {
        return raw(bytes().text(prefix).i32(krec).i32(total).i32(nhere).text(elements.str()));
    }
    // A whole integer array in records of at most per values.
    seq_writer& ints(const std::vector<std::int32_t>& values, std::size_t per = 1000)
    {
        return split(values.size(), per, [&](bytes& b, std::size_t k) { b.i32(values[k]); });
    }
    seq_writer& reals(const std::vector<float>& values, std::size_t per = 1000)
    {
        return split(values.size(), per, [&](bytes& b, std::size_t k) { b.f32(values[k]); });
    }
    // Strings written with their own lengths (all alike).
    seq_writer& strings(const std::vector<std::string>& values, std::size_t per = 1000)
    {
        return split(values.size(), per, [&](bytes& b, std::size_t k) { b.text(values[k]); });
    }
    const std::string& str() const { return file_; }

private:
    template <class F>
    seq_writer& split(std::size_t n, std::size_t per, F put)
    {
        const std::size_t records = n == 0 ? 1 : (n - 1) / per + 1;
        for (std::size_t r = 0; r < records; ++r) {
            bytes b;
            const std::size_t first = r * per;
            const std::size_t here = n == 0 ? 0 : std::min(per, n - first);
            for (std::size_t k = 0; k < here; ++k) put(b, first + k);
            array_record(static_cast<std::int32_t>(records - r), static_cast<std::int32_t>(n),
                         static_cast<std::int32_t>(here), b);
        }
        return *this;
    }
    std::string file_;
};

inline constexpr std::int32_t unit = 61;

// A file of the given bytes connected to the unit while it lives.
class connected_file {
public:
    explicit connected_file(const std::string& initial, bool stream = false, bool writable = false,
                            std::int32_t unit_nr = unit)
        : unit_(unit_nr)
    {
        path_ = (dir_ / "data.har").string();
        testsupport::write_file(path_, initial);
        platform::units::open_spec spec;
        spec.name = path_;
        spec.status = platform::units::file_status::old;
        spec.access = stream ? platform::units::file_access::stream : platform::units::file_access::sequential;
        spec.form = platform::units::file_form::unformatted;
        spec.action = writable ? platform::units::file_action::readwrite : platform::units::file_action::read;
        EXPECT_EQ(platform::units::open(unit_, spec), 0);
    }
    ~connected_file() { platform::units::close(unit_); }
    connected_file(const connected_file&) = delete;
    connected_file& operator=(const connected_file&) = delete;
    // Closes the unit and gives the file's bytes.
    std::string close_and_read()
    {
        platform::units::close(unit_);
        return testsupport::read_file(path_);
    }
    const std::string& path() const { return path_; }

private:
    testsupport::temp_dir dir_;
    std::string path_;
    std::int32_t unit_;
};

// The first n bytes of the unit's next record.
inline std::string next_record_start(std::int32_t unit_nr, std::size_t n = 4)
{
    std::string s(n, '\0');
    const int ios = platform::units::read_record(unit_nr, s.data(), n);
    return ios == 0 ? s : "<ios " + std::to_string(ios) + ">";
}

using test_records::run_to_stop;
using test_records::stop_result;

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace seq_fixture
