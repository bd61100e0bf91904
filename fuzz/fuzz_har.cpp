// Header-array files through the library: the file index, then the data of
// every header read by its type, as the harlist tool reads them.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "har/create_header_methods.h"
#include "har/har_files.h"
#include "har/read_header_methods.h"
#include "platform/units.h"
#include "tests/tools/harness/harness_units.h"

namespace {

constexpr std::int32_t unit = 20;

// The index must exist before headers can be listed or looked up, and is removed at the end so
// that the next input on the same unit does not meet the old one. A file that will not open is
// passed over.
void read_file(const std::string& path)
{
    namespace units = platform::units;
    harness::take_unit(unit);
    if (units::open(unit, {.name = path, .status = units::file_status::old, .access = units::file_access::stream,
                           .form = units::file_form::unformatted}) != units::ios_ok)
        return;
    read_header_methods::create_har_file_index(unit);
    std::vector<m_str::str> keys;
    har_files::get_headers_on_file(unit, keys);
    for (const auto& key : keys) {
        header_index_types::header_index_ptr h;
        har_files::get_header_index(unit, key.view(), h, false);
        // Data is read only for a header that was found and whose dictionary has a "DATA" entry.
        if (h && h->hinfo_dict->get(m_str::str("DATA")))
            create_header_methods::store_data_from_file(unit, h, m_str::str("DATA"));
    }
    har_files::remove_har_file_index(unit);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The fuzzer calls this once, before the first input, so the start-up cost is not paid per
    // input.
    fuzz_support::start_library();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzz_support::write_input(data, size, "input.har");
    fuzz_support::run_library([&] { read_file(path.string()); });
    return 0;
}
