// A PC with the sine table in static storage, as the start-up loads it.
#pragma once

#include <cmath>
#include <cstring>

#include "platform/fixed_point_maths.h"
#include "platform/startup.h"
#include "support/machine_fixture.h"
#include "testdata/sine_file.h"

namespace drune_test {

inline int32_t sine_entry(int i) { return static_cast<int32_t>(std::lround(std::sin(i * M_PI / 8192.0) * 1073741824.0)); }

class SineTableTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        std::vector<uint8_t> file = testdata::sine_file();
        sine_table = pc::program_data(SINE_FILE_SIZE);
        std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), file.data(), SINE_FILE_SIZE);
    }
    void TearDown() override {
        sine_table = 0;
        MachineTest::TearDown();
    }
};

}  // namespace drune_test
