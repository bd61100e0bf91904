// The services of the header-array layer that this layer uses: the opener
// builds a unit's header index and reads a file's storage-form marker (zqflwt
// "rd"), the closer drops the index, the creation information reads and
// writes its character headers, and the set-expression records of the model
// programs' base module read and write integer and character headers.
//
// The header-array code stands in the layer above, so this layer cannot call
// it directly: it declares what it needs as a table of functions, and the
// header-array layer fills the table at start-up. Every program's main does
// that first:
//
//   har_install::install();   // har/har_install.h
//
// Code of this layer calls the services below, never the table. A service
// used before it was installed ends the run as an internal error naming it,
// with one exception: dropping a unit's index does nothing without the
// header-array layer, because only that layer can have built one (closing a
// file is normal in a program without header-array files).
//
// Code of this layer written later that needs the header-array layer adds
// its entries to the same table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/ftext.h"

namespace har_services {

struct table {
    void (*create_har_file_index)(std::int32_t unitnr) = nullptr;
    void (*remove_har_file_index)(std::int32_t unitnr) = nullptr;
    bool (*file_has_header)(std::int32_t unitnr, std::string_view header,
                            std::optional<std::string_view> subheader) = nullptr;
    void (*getcvc)(std::int32_t unit, std::string_view header, std::span<platform::ftext> array, std::int32_t dimarr,
                   std::int32_t arrst, std::int32_t specns, std::int32_t spchl, platform::ftext& lname,
                   platform::ftext& errmes) = nullptr;
    void (*putcv)(std::int32_t unitnr, std::string_view header, std::span<const platform::ftext> arr,
                  std::int32_t dimarr, std::int32_t arrst, std::int32_t nput, std::int32_t chl,
                  std::string_view lname, platform::ftext& errmes) = nullptr;
    void (*getimc)(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t rdim,
                   std::int32_t cdim, std::int32_t specnr, std::int32_t specnc, platform::ftext& lname,
                   platform::ftext& errmes) = nullptr;
    void (*putim)(std::int32_t unit, std::string_view header, std::span<const std::int32_t> arr, std::int32_t rdim,
                  std::int32_t cdim, std::int32_t nrow, std::int32_t ncol, std::string_view lname,
                  platform::ftext& errmes) = nullptr;
    void (*zqflwt)(std::string_view action, std::int32_t thisunit, platform::ftext& thisfilewritetype,
                   platform::ftext& errmes) = nullptr;
};

// Replaces the whole table (an entry left null is not installed).
void install(const table& services);

// A new, empty file index for the unit, then every header of the file.
void create_har_file_index(std::int32_t unitnr);
// Drops the unit's file index; nothing without one.
void remove_har_file_index(std::int32_t unitnr);
// Whether the unit's file index has the header.
bool file_has_header(std::int32_t unitnr, std::string_view header);
// Reads a character header (getcvc of the classic readers).
void getcvc(std::int32_t unit, std::string_view header, std::span<platform::ftext> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t specns, std::int32_t spchl, platform::ftext& lname,
            platform::ftext& errmes);
// Writes a character header (putcv of the classic writers).
void putcv(std::int32_t unitnr, std::string_view header, std::span<const platform::ftext> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nput, std::int32_t chl, std::string_view lname, platform::ftext& errmes);
// Reads an integer-matrix header into array(1..specnr, 1..specnc) (getimc).
void getimc(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t specnr, std::int32_t specnc, platform::ftext& lname,
            platform::ftext& errmes);
// Writes arr(1..nrow, 1..ncol) as an integer-matrix header (putim).
void putim(std::int32_t unit, std::string_view header, std::span<const std::int32_t> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t nrow, std::int32_t ncol, std::string_view lname, platform::ftext& errmes);
// Writes ("wr") or reads ("rd") the file's storage-form marker.
void zqflwt(std::string_view action, std::int32_t thisunit, platform::ftext& thisfilewritetype,
            platform::ftext& errmes);

}  // namespace har_services
