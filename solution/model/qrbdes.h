// Reads the descriptions of the nsubto subtotals into sbtdes (77 characters
// each, capacity mmnsbt; nsubto above mmnsbt stops the run).
// "ha": header "STDS". "4b": the description records inside the subtotal
// blocks that follow "STLS"; a description record either begins with the
// four-blank prefix or holds the description alone. The reader starts with
// the first layout and, when a description record is too short for it,
// starts again from "STLS" in the second layout for good; any other read
// failure stops the run. Any other form reads nothing. Pushes "QRBDES".
//
// Classic arguments, in order: slnun -> file.unit, readtype -> file.form
// (chosen when the handle was made), the others as they are.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ftext.h"
#include "solution/model/sl4_file.h"

void qrbdes(const sl4_file::handle& file, std::int32_t nsubto, std::int32_t mmnsbt, std::span<platform::ftext> sbtdes,
            platform::ftext& errmes);

// "4b": reads the first two records of subtotal block k at the unit's
// position: the prefix, 0 and k (checked under the codes given for each),
// and the description into desc (as long as desc), preceded by the prefix
// when with_prefix. False, with the unit after the description record, when
// with_prefix and that record is too short for it.
bool read_subtotal_head(std::int32_t unit, std::string_view routine, std::int32_t k, bool with_prefix,
                        std::string_view prefix_code, std::string_view zero_code, std::string_view number_code,
                        platform::ftext& desc, platform::ftext& errmes);
