// Checks of the model description tables that no single reader can make,
// run once all of them are read.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ftext.h"

// When vcalav (arguments read) and stav (sets read): every argument set
// number in vcstn lies in 1..numst, and every variable whose argument sets
// have no negative size has as many components (vectle) as the product of
// those sizes. A failure stops the run with a message.
void check_model_tables(std::int32_t nvar, std::span<const platform::ftext> var,
                        std::span<const std::int32_t> vectle, std::span<const std::int32_t> vcnind, bool vcalav,
                        std::span<const std::int32_t> vcstn, bool stav, std::int32_t numst,
                        std::span<const std::int32_t> ssz, platform::ftext& errmes);
