/*
 * Feeds the showcase level to the loader 400 times, each copy damaged by one to four random byte
 * writes or single-bit flips. Each round either leaves through the exit path, counted as refused,
 * or is drawn from six random camera placements with a generated texture set. The test needs both
 * outcomes at least once, so the damage must be neither always fatal nor always harmless.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "renderer_fixture.h"
#include "support/exit_path.h"
#include "testdata/demo_maps.h"

namespace drune_test {
namespace {

TEST_F(RendererTest, DamagedStartMapsAreRefusedOrDrawnWithinBounds) {
    const std::vector<uint8_t> original = testdata::showcase_level();
    // The fixed seed makes every run damage the same bytes.
    std::mt19937 rng(11);
    std::vector<uint8_t> set(3 * TEXTURE_BYTES);
    for (size_t i = 0; i < set.size(); ++i) set[i] = uint8_t(0x20 + i % 0x40);
    int accepted = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes = original;
        int changes = 1 + int(rng() % 4);
        for (int i = 0; i < changes; ++i) {
            size_t at = rng() % bytes.size();
            // Every third round writes a whole random byte; the other rounds flip one bit of the
            // existing byte.
            bytes[at] = round % 3 == 0 ? uint8_t(rng()) : uint8_t(bytes[at] ^ (1u << (rng() % 8)));
        }
        std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
        level_file_size = uint32_t(bytes.size());
        if (takes_exit_path([] { init_level_state(); })) {
            ++refused;
            continue;
        }
        ++accepted;
        invalidate_render_order();
        textures(set);
        // Positions run 0..1199, the camera level -40..159, and the heading takes any 14-bit
        // value.
        for (int view = 0; view < 6; ++view) frame(int32_t(rng() % 1200), int32_t(rng() % 1200), int32_t(rng() % 200) - 40,
                                                  int32_t(rng() & 0x3FFF));
    }
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace drune_test
