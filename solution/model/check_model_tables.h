// Checks of the model description tables that no single reader can make:
// the component counts against the argument sets, run before the counts size
// any table, and the element names of the sets once they are read.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ftext.h"

// When vcalav (arguments read) and stav (sets read): every argument set
// number in vcstn lies in 1..numst, no argument set has a negative size, and
// every variable has as many components (vectle) as the product of its
// argument sets' sizes. A failure stops the run with a message.
void check_model_tables(std::int32_t nvar, std::span<const platform::ftext> var,
                        std::span<const std::int32_t> vectle, std::span<const std::int32_t> vcnind, bool vcalav,
                        std::span<const std::int32_t> vcstn, bool stav, std::int32_t numst,
                        std::span<const std::int32_t> ssz, platform::ftext& errmes);

// Sets of one name (case-blind) whose element names are known (status 'k',
// size at least 0) must be one set: the same size and the same element names
// (case-blind), as a header of two such sets must show them. The element
// names of set i are stel(elad(i)) onwards. A failure stops the run with a
// message naming both sets.
void check_set_elements(std::int32_t numst, std::span<const platform::ftext> stnam, std::span<const std::int32_t> ssz,
                        std::span<const char> stelst, std::span<const std::int32_t> elad,
                        std::span<const platform::ftext> stel, platform::ftext& errmes);
