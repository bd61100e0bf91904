// harlist FILE: lists the headers of a header-array file as the library
// indexes them (name, version, type, storage, dimensions, long name,
// coefficient name, sets and elements, sub-headers) and dumps each header's
// values, read through the library's parser. For fixtures and for looking at
// files by hand. harlist -h (or --help) prints the usage.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "har/create_header_methods.h"
#include "har/har_files.h"
#include "har/har_install.h"
#include "modelgen/base_install.h"
#include "har/read_header_methods.h"
#include "platform/process_end.h"
#include "platform/units.h"
#include "tools/harlist/har_friends.h"

namespace {

// The unit number that opening, indexing, reading and closing the file share.
constexpr std::int32_t unit = 20;

// Bytes outside printable ASCII become hex escapes, so a tab comes out as \x09. The unsigned cast
// keeps bytes from 0x80 up from turning negative, which would break both the range test and the
// two-digit form. A backslash in the name is copied as it is.
std::string printable(std::string_view name)
{
    std::string out;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127) {
            out.push_back(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return out;
}

// Sizes 2 and 3 give "2 x 3". A missing shape and an empty one both read "(none)".
std::string dims_text(const std::optional<data_container_types::shape>& dims)
{
    std::string out;
    for (const auto d : dims.value_or(data_container_types::shape{})) out += (out.empty() ? "" : " x ") + std::to_string(d);
    return out.empty() ? "(none)" : out;
}

using har_friends::first_string;
using har_friends::friend_by_role;

// The strings of the structure come in pairs: a set name, then the key of the sub-header holding
// its elements. Pair j = 2 is therefore argument 2. The bound j + 1 < size copes with an empty
// list and skips an unpaired last string.
void print_sets(const header_index_types::header_index& h, const header_info_types::header_info_ptr& structure)
{
    if (!structure) return;
    const auto pairs = structure->in_data.str_dat();
    for (std::size_t j = 0; j + 1 < pairs.size(); j += 2) {
        const auto link = h.hinfo_dict->get(pairs[j + 1]);
        std::cout << "  argument " << j / 2 + 1 << ": set " << pairs[j].view();
        if (!link) {
            std::cout << " (no link)\n";
            continue;
        }
        std::cout << " [" << link->role.view() << "]";
        for (const auto& e : link->in_data.str_dat()) std::cout << " " << e.view();
        std::cout << "\n";
    }
}

template <class T>
void print_numbers(std::span<const T> values)
{
    // A stream of its own keeps the precision setting away from std::cout. Nine significant digits
    // tell any two 4-byte reals apart, but 8-byte reals are rounded: 3.000000001 prints as 3.
    std::ostringstream line;
    line.precision(9);
    for (const T v : values) line << " " << v;
    std::cout << "  values:" << line.str() << "\n";
}

// The letter in thisdata selects which array of the container is read; a letter without a case
// here prints as no values.
void print_values(const header_info_types::header_info& d)
{
    const auto& c = d.in_data;
    switch (c.thisdata) {
    case 'r': print_numbers<float>(c.r_dat()); break;
    case 'd': print_numbers<double>(c.d_dat()); break;
    case 'i': print_numbers<std::int32_t>(c.i_dat()); break;
    case 's':
        std::cout << "  values:";
        for (const auto& s : c.str_dat()) std::cout << " \"" << s.view() << "\"";
        std::cout << "\n";
        break;
    default: std::cout << "  values: (none)\n"; break;
    }
}

// Prints what the index knows first and loads the values last. A header without a DATA entry gets
// its first line and nothing more.
void list_header(const m_str::str& key)
{
    header_index_types::header_index_ptr h;
    har_files::get_header_index(unit, key.view(), h, false);
    const auto data = h->hinfo_dict->get(m_str::str("DATA"));
    std::cout << "HEADER " << printable(key.view()) << "  on file " << printable(h->header_name.view()) << "  version "
              << h->headerversion << "\n";
    if (!data) return;
    // Version 1 headers show their full on-file type, other versions the one-letter data type.
    std::cout << "  type " << (h->headerversion == 1 ? std::string(data->onfile_dtype.full()) : std::string(1, data->data_type))
              << "  storage " << (data->issparse ? "SPSE" : "FULL") << "  dimensions " << dims_text(data->onfile_dim);
    if (data->data_type == 'c') std::cout << "  string length " << data->onfile_clen;
    std::cout << "\n  long name: " << first_string(friend_by_role(*h, *data, "LongName")) << "\n";
    const auto coefficient = friend_by_role(*h, *data, "SymName");
    if (coefficient) std::cout << "  coefficient: " << first_string(coefficient) << "\n";
    print_sets(*h, friend_by_role(*h, *data, "SetElStruc"));
    if (h->headerversion == 3)
        for (const auto& [name, sub] : h->hinfo_dict->items())
            std::cout << "  sub-header " << name.view() << "  role " << sub->role.view() << "  letter " << sub->data_type
                      << "  dimensions " << dims_text(sub->onfile_dim) << "\n";
    // The values have to be loaded before print_values reads them through data.
    create_header_methods::store_data_from_file(unit, h, m_str::str("DATA"));
    print_values(*data);
}

// Returns 0 after a full listing and 2 when the file cannot be opened. The index must exist before
// the keys are fetched, and it is removed before the unit is closed.
int list_file(const std::string& path)
{
    platform::units::open_spec spec;
    spec.name = path;
    spec.status = platform::units::file_status::old;
    spec.access = platform::units::file_access::stream;
    spec.form = platform::units::file_form::unformatted;
    if (const int status = platform::units::open(unit, spec); status != 0) {
        // The system's reason on a line of its own, as telvorn gives it.
        std::cerr << "harlist: cannot open " << path << "\n" << platform::units::message_for(status) << "\n";
        return 2;
    }
    read_header_methods::create_har_file_index(unit);
    std::vector<m_str::str> keys;
    har_files::get_headers_on_file(unit, keys);
    for (const auto& key : keys) list_header(key);
    std::cout << keys.size() << " headers\n";
    har_files::remove_har_file_index(unit);
    platform::units::close(unit);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Both installs come before any library call that list_file makes.
    base_install::install();
    har_install::install();
    const std::string_view usage = "usage: harlist FILE\n";
    // Requested help goes to standard output with status 0, while a wrong argument count sends the
    // usage line to standard error with status 2.
    if (argc == 2 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help")) {
        std::cout << usage
                  << "Lists the headers of the header-array file FILE (name, version, type, storage, dimensions,\n"
                     "long name, coefficient name, sets and elements, sub-headers) with their values, then the\n"
                     "number of headers.\n";
        return 0;
    }
    if (argc != 2) {
        std::cerr << usage;
        return 2;
    }
    // A process_end thrown while listing ends here, and its code becomes the exit status of the
    // program.
    try {
        return list_file(argv[1]);
    } catch (const platform::process_end& end) {
        return end.code;
    }
}
