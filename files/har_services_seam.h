// The services of the header-array core that the creation information and
// the opener use: the reading and writing of one character header and the
// reader of a file's storage-form marker (zqflwt "rd").
#pragma once

#include "har/har_classic_get.h"
#include "har/har_classic_put.h"
#include "har/marker_headers.h"
