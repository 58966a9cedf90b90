// A PC with the 2.30 sine table in static storage, as the start-up loads it.
#pragma once

#include <cmath>
#include <cstring>

#include "platform/fixed_point_maths.h"
#include "platform/startup.h"
#include "support/machine_fixture.h"

namespace drune_test {

inline int32_t sine_entry(int i) { return static_cast<int32_t>(std::lround(std::sin(i * M_PI / 8192.0) * 1073741824.0)); }

class SineTableTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        sine_table = pc::program_data(17216);
        for (int i = 0; i < 4097; ++i) {
            int32_t v = sine_entry(i);
            std::memcpy(pc::lin(sine_table + 4 * i, 4), &v, 4);
        }
    }
};

}  // namespace drune_test
