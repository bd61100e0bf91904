// A labelled coefficient for the tests of the labelled array output.
#pragma once

#include <gtest/gtest.h>

#include "core/zq_callinfo.h"
#include "hardata/test_records.h"
#include "runctl/zqbasopt.h"
#include "runctl/zqrcon.h"
#include "tools/labelled_coefficient.h"

namespace putheaders_tests {

// A fresh call stack, run control and writing options for each test.
class writer_test : public testing::Test {
protected:
    void SetUp() override
    {
        zq_callinfo::init_callinfo(0, false, 0, {});
        zqrcon::reset();
        zqbasopt::reset();
    }
    void TearDown() override
    {
        zqbasopt::reset();
        zqrcon::reset();
    }
};

// The coefficient written on the tests' unit.
struct labelled : labelled_coefficient {
    void write(bool report = false) { put(test_records::test_unit, report); }
};

}  // namespace putheaders_tests
