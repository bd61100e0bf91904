/*
 * Hands the layer below a table of pointers to functions of this layer, so that it can call up
 * through the table; no unit is touched here, the functions are only registered for later calls.
 */
#include "har/har_install.h"

#include "files/har_services.h"
#include "har/har_classic_get.h"
#include "har/har_classic_put.h"
#include "har/har_files.h"
#include "har/marker_headers.h"
#include "har/read_header_methods.h"

namespace har_install {

void install()
{
    har_services::install({
        .create_har_file_index = &read_header_methods::create_har_file_index,
        .remove_har_file_index = &har_files::remove_har_file_index,
        .file_has_header = &har_files::file_has_header,
        .getcvc = &::getcvc,
        .putcv = &::putcv,
        .getimc = &::getimc,
        .putim = &::putim,
        .zqflwt = &::zqflwt,
    });
}

}  // namespace har_install
