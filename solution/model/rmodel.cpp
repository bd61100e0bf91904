/*
 * Reads the model's name, version and identifier by the storage form of the handle, and prints the
 * three. The two readers differ mainly in the version: four bytes inside a record in "4b", text to
 * be converted in "ha". The printing half works from plain values and needs no handle.
 */
#include "solution/model/rmodel.h"

#include <string>
#include <vector>

#include "core/m_str.h"
#include "core/termination.h"
#include "core/zq_checks.h"
#include "core/zq_output.h"
#include "har/har_classic_get.h"
#include "har/seq_records.h"
#include "runctl/zqnumlist.h"
#include "solution/model/sl4_headers.h"
#include "solution/model/sl4_records.h"

namespace {

constexpr std::string_view name = "RMODEL";

void read_4b(std::int32_t unit, platform::ftext& model, std::int32_t& versio, platform::ftext& modeli,
             platform::ftext& errmes)
{
    platform::ftext prefix(4);
    posfil(unit, "MODL", prefix, errmes);
    // The lengths the caller gave model and modeli fix every offset below. With a name of 60
    // characters the version starts at byte 64 and the identifier at byte 68.
    std::vector<std::uint8_t> bytes(4 + model.len() + 4 + modeli.len());
    sl4_records::read_fields(unit, name, bytes);
    const char* const chars = reinterpret_cast<const char*>(bytes.data());
    model = std::string_view(chars + 4, model.len());
    versio = sl4_records::int_at(bytes, 4 + model.len());
    modeli = std::string_view(chars + 8 + model.len(), modeli.len());
}

void read_ha(std::int32_t unit, platform::ftext& model, std::int32_t& versio, platform::ftext& modeli,
             platform::ftext& errmes)
{
    const std::vector<platform::ftext> strings = sl4_records::read_ha_strings(name, unit, "MODL", 3, 60);
    model = strings[0].full();
    modeli = strings[2].full();
    // Two outcomes are tested apart: an error text from the conversion, and text that is simply
    // not a whole number.
    bool isint = false;
    zqctai(strings[1].trimmed(), isint, versio, errmes);
    sl4_headers::stop_on_error(name, errmes);
    if (!isint) termination::error_stop_and_end(name, "E-Problem getting model version number", termination::et_internal);
}

}  // namespace

void rmodel(const sl4_file::handle& file, platform::ftext& model, std::int32_t& versio, platform::ftext& modeli,
            platform::ftext& errmes)
{
    if (file.is_4b())
        read_4b(file.unit, model, versio, modeli, errmes);
    else if (file.is_ha())
        read_ha(file.unit, model, versio, modeli, errmes);
}

void tmodel(std::int32_t unit, std::string_view model, std::int32_t versio, std::string_view modeli,
            platform::ftext& errmes)
{
    tstlei(0, unit, "E 1 110", errmes);
    // Trailing blanks of the padded name are cut so that the closing quote follows its last
    // letter.
    const std::string first = "\\\\n THE UNDERLYING MODEL IS '" + std::string(platform::ftext::trim_right(model)) +
                              "'.\\\\n  VERSION NUMBER IS ";
    const std::string last = "\\\\n   IDENTIFIER IS \\\\b'" + std::string(platform::ftext::trim_right(modeli)) + "'";
    zq_output::zq_to_out_3("u", unit, m_str::str(first), m_str::str_from_int(versio), m_str::str(last));
}
