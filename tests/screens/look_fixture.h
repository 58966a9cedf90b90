// The space screens' machine with pictures in the pool, and the back buffer
// saved as a PNG in the test output folder, for the screens' look tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pc/clib.h"
#include "pc/host/host.h"
#include "platform/memory_pool.h"
#include "star_map/star_map_fixture.h"
#include "testdata/images.h"

namespace drune_test {

class ScreenLookTest : public StarMapTest {
protected:
    // `bytes` in a block of the pool as the resource of `slot`.
    void hold(int slot, const std::vector<uint8_t>& bytes) {
        PoolHandle h = pool_alloc(uint32_t(bytes.size()));
        ASSERT_NE(h, 0u);
        std::memcpy(pc::lin(pool_address(h), uint32_t(bytes.size())), bytes.data(), bytes.size());
        resource_slots[slot] = h;
    }
    // The back buffer in the game palette as <output>/<name>.png.
    static void save(const std::string& name) {
        testdata::Palette pal = testdata::game_palette();
        pc::Picture p;
        p.width = 640;
        p.height = 480;
        const uint8_t* b = pc::lin(back_buffer, 640 * 480);
        for (int i = 0; i < 640 * 480; ++i) {
            const uint8_t* c = &pal[size_t(b[i]) * 3];
            p.pixels.push_back(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
        }
        EXPECT_TRUE(pc::write_png(std::string(DRUNE_TEST_OUTPUT_DIR "/") + name + ".png", p));
    }
    // The colours of a rectangle of the back buffer.
    static std::vector<uint8_t> area(int32_t x, int32_t y, int32_t w, int32_t h) {
        std::vector<uint8_t> a;
        for (int32_t r = y; r < y + h; ++r) {
            const uint8_t* row = pc::lin(back_buffer + uint32_t(r) * 640 + uint32_t(x), uint32_t(w));
            a.insert(a.end(), row, row + w);
        }
        return a;
    }
};

}  // namespace drune_test
