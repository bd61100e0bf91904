// Test helpers for header-array records: expected bytes built by hand from
// the record layouts, a temporary file connected to a unit, and running a
// call until the run stops.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "core/stop_capture.h"
#include "core/termination_seams.h"
#include "hardata/har_records.h"
#include "platform/process_end.h"
#include "platform/units.h"
#include "support/process.h"

namespace test_records {

// Little-endian bytes, appended field by field.
class bytes {
public:
    bytes& i32(std::int32_t v) { return raw(&v, 4); }
    bytes& i64(std::int64_t v) { return raw(&v, 8); }
    bytes& f32(float v) { return raw(&v, 4); }
    bytes& f64(double v) { return raw(&v, 8); }
    bytes& text(std::string_view t)
    {
        b_.append(t);
        return *this;
    }
    bytes& blanks(std::size_t n)
    {
        b_.append(n, ' ');
        return *this;
    }
    const std::string& str() const { return b_; }

private:
    bytes& raw(const void* p, std::size_t n)
    {
        // The test machine is little-endian; the layout says so explicitly.
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t k = 0; k < n; ++k) b_.push_back(static_cast<char>(c[k]));
        return *this;
    }
    std::string b_;
};

// One framed record: length, payload, length.
inline std::string record(const bytes& payload)
{
    bytes r;
    r.i32(static_cast<std::int32_t>(payload.str().size())).text(payload.str()).i32(
        static_cast<std::int32_t>(payload.str().size()));
    return r.str();
}

// The head of a version-3 data record.
inline bytes v3_head(std::int64_t nrec, std::int64_t count, std::int64_t first)
{
    bytes b;
    b.blanks(8).i64(nrec).i64(count).i64(first);
    return b;
}

inline constexpr std::int32_t test_unit = 61;

// Opens path on unit for stream access; replace creates or empties the file.
inline bool open_stream(std::int32_t unit, const std::string& path, bool replace)
{
    platform::units::open_spec spec;
    spec.name = path;
    spec.status = replace ? platform::units::file_status::replace : platform::units::file_status::old;
    spec.access = platform::units::file_access::stream;
    spec.form = platform::units::file_form::unformatted;
    return platform::units::open(unit, spec) == 0;
}

// A temporary file connected to the test unit while it lives.
class unit_file {
public:
    explicit unit_file(const std::string& initial = "")
    {
        path_ = (dir_ / "data.har").string();
        testsupport::write_file(path_, initial);
        connected_ = open_stream(test_unit, path_, false);
    }
    ~unit_file() { platform::units::close(test_unit); }
    bool connected() const { return connected_; }
    std::string contents()
    {
        platform::units::close(test_unit);
        return testsupport::read_file(path_);
    }
    const std::string& path() const { return path_; }

private:
    testsupport::temp_dir dir_;
    std::string path_;
    bool connected_ = false;
};

using stop_result = core_tests::stop_result;

// Runs f until the run stops: the exit code (-1 when f returned) and what
// went to standard output and error. Each stop starts afresh: an earlier
// internal error must not decide the exit code.
inline stop_result run_to_stop(const std::function<void()>& f)
{
    termination_seams::set_internal_error_occurred(false);
    return core_tests::capture_run(f);
}

}  // namespace test_records
