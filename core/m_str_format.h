// Writes one number with a single edit descriptor into a text record of a
// given length (blank-padded on the right), for the formatted constructors of
// `str`. Descriptors: Iw, Iw.m, I0, Fw.d, Ew.d[Ee], ESw.d[Ee], Gw.d[Ee], each
// optionally after a scale factor kP. A descriptor it cannot use, or a result
// longer than the record, is a fatal error of the formatted write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace m_str_format {

std::string write_field(std::string_view format, std::int64_t value, std::size_t record_len);
std::string write_field(std::string_view format, double value, std::size_t record_len);

}  // namespace m_str_format
