#include "har/putheaders_links.h"

#include "hardata/read_write_error_handler.h"

namespace putheaders_links {

namespace {

[[noreturn]] void not_built(std::string_view operation)
{
    read_write_error_handler::internal_stop(operation, "E-Header building and writing not available");
}

}  // namespace

void set_data(std::int32_t, std::string_view, char, const data_container_types::data_array&,
              const indexing_types::indexer_ptr&)
{
    not_built("set_header_data_obj");
}

void set_long_name(std::int32_t, std::string_view, std::string_view) { not_built("set_header_lname_via_hname"); }

void set_coefficient_name(std::int32_t, std::string_view, std::string_view)
{
    not_built("set_header_sname_via_hname");
}

void set_sets_and_elements(std::int32_t, std::string_view, const setel_info&)
{
    not_built("set_header_setel_info_via_hname");
}

void write_header(std::int32_t, std::string_view) { not_built("write_header_to_file"); }

}  // namespace putheaders_links
