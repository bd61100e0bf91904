// Kept so that existing includes compile: the records of module
// zqbas1_procedures live in har/ha_info_records.h (the unit's header-array
// flag of the same module stands with the unit table, files/zq_unit_table.h).
#pragma once

#include "har/ha_info_records.h"
