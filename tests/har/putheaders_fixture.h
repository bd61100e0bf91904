// A labelled coefficient for the tests of the labelled array output.
#pragma once

#include "hardata/test_records.h"
#include "tools/labelled_coefficient.h"

namespace putheaders_tests {

// The coefficient written on the tests' unit.
struct labelled : labelled_coefficient {
    void write(bool report = false) { put(test_records::test_unit, report); }
};

}  // namespace putheaders_tests
