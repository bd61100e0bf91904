/*
 * Forwards header-array requests from this layer to functions that the layer above supplies at
 * start-up, so this layer needs no link to that code. One table holds the function pointers;
 * install fills it, and each wrapper fetches its pointer and passes its arguments on unchanged.
 * Installation must therefore come before the first wrapper call, apart from dropping an index.
 */
#include "files/har_services.h"

#include <string>

#include "core/service_table.h"

namespace har_services {

namespace {

// All entries are null until install runs.
table services;

// Being a template on the function type, it returns the pointer with its full signature, so the
// wrapper's call stays type-checked. The name is what identifies a missing service in the report.
template <class Function>
Function* entry(Function* function, std::string_view name)
{
    return service_table::entry(function, "HAR_SERVICES", "Header-array", name);
}

}  // namespace

// The table is copied, so the caller's object may go away afterwards. A second call drops entries
// of the first that the new table leaves null.
void install(const table& installed) { services = installed; }

void create_har_file_index(std::int32_t unitnr)
{
    if (auto* call = entry(services.create_har_file_index, "create_har_file_index")) call(unitnr);
}

// Tests the pointer directly instead of going through entry, which would report a missing service.
void remove_har_file_index(std::int32_t unitnr)
{
    if (services.remove_har_file_index != nullptr) services.remove_har_file_index(unitnr);
}

bool file_has_header(std::int32_t unitnr, std::string_view header)
{
    // The optional sub-header is passed as nullopt, so the question concerns the header alone. The
    // null test comes first, giving false if no function is available.
    auto* call = entry(services.file_has_header, "file_has_header");
    return call != nullptr && call(unitnr, header, std::nullopt);
}

void getcvc(std::int32_t unit, std::string_view header, std::span<platform::ftext> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t specns, std::int32_t spchl, platform::ftext& lname,
            platform::ftext& errmes)
{
    // Without an entry the call is skipped, and lname and errmes keep what the caller had in them.
    if (auto* call = entry(services.getcvc, "getcvc"))
        call(unit, header, array, dimarr, arrst, specns, spchl, lname, errmes);
}

void putcv(std::int32_t unitnr, std::string_view header, std::span<const platform::ftext> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nput, std::int32_t chl, std::string_view lname, platform::ftext& errmes)
{
    if (auto* call = entry(services.putcv, "putcv")) call(unitnr, header, arr, dimarr, arrst, nput, chl, lname, errmes);
}

void getimc(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t specnr, std::int32_t specnc, platform::ftext& lname,
            platform::ftext& errmes)
{
    if (auto* call = entry(services.getimc, "getimc")) call(unit, header, array, rdim, cdim, specnr, specnc, lname, errmes);
}

void putim(std::int32_t unit, std::string_view header, std::span<const std::int32_t> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t nrow, std::int32_t ncol, std::string_view lname, platform::ftext& errmes)
{
    if (auto* call = entry(services.putim, "putim")) call(unit, header, arr, rdim, cdim, nrow, ncol, lname, errmes);
}

void zqflwt(std::string_view action, std::int32_t thisunit, platform::ftext& thisfilewritetype,
            platform::ftext& errmes)
{
    if (auto* call = entry(services.zqflwt, "zqflwt")) call(action, thisunit, thisfilewritetype, errmes);
}

}  // namespace har_services
