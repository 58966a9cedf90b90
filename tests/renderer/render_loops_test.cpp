// The inner loops of walls and flats against plain per-pixel loops: the
// unrolled, narrowed forms must draw exactly what these draw.
#include <gtest/gtest.h>

#include <random>

#include "renderer_fixture.h"
#include "testdata/demo_maps.h"
#include "world/interior/render/render_level.h"
#include "world/interior/render/view_spans.h"
#include "support/demo_file_sets.h"

namespace drune_test {
namespace {

struct Counts {
    int columns = 0, rows = 0;
    int64_t pixels = 0;
} counts;

void plain_wall_column(const WallColumn& w) {
    ++counts.columns;
    counts.pixels += w.rows;
    uint8_t* out = w.out;
    int64_t v = w.v;
    for (int64_t r = 0; r < w.rows; ++r, out += w.row_width, v += w.step) {
        uint8_t texel = w.texels[(static_cast<uint32_t>(v >> 16) & 127) << 7];
        if (w.transparent && texel == 0) continue;
        *out = w.shade_row ? w.shade[texel] : texel;
    }
}

void plain_flat_row(const FlatRow& f) {
    ++counts.rows;
    counts.pixels += f.count;
    int64_t u = f.u, v = f.v;
    for (int64_t c = 0; c < f.count; ++c, u += f.step_u, v += f.step_v) {
        uint8_t texel = f.texture[((static_cast<uint32_t>(v >> 32) & 127) << 7) | (static_cast<uint32_t>(u >> 32) & 127)];
        f.out[c] = f.shade_row ? f.shade[texel] : texel;
    }
}

class LoopsTest : public RendererTest {
protected:
    void TearDown() override {
        wall_column_drawer = draw_wall_column;
        flat_row_drawer = draw_flat_row;
        trim_covered_spans = true;
        RendererTest::TearDown();
    }

    // Random poses in every demo level, each view size looking up or down by
    // a few steps: view(level bytes, x, y, eye, heading) for each, 12 a level.
    template <typename View>
    int random_views(std::mt19937& rng, View view) {
        int poses = 0;
        for (const auto& [path, bytes] : drune_test::demo_level_files()) {
            SCOPED_TRACE(path);
            std::memcpy(pc::lin(level_buffer, uint32_t(bytes.size())), bytes.data(), bytes.size());
            level_file_size = uint32_t(bytes.size());
            init_level_state();
            invalidate_render_order();
            std::vector<uint8_t> level(pc::lin(level_buffer, LEVEL_BUFFER_SIZE),
                                       pc::lin(level_buffer, LEVEL_BUFFER_SIZE) + LEVEL_BUFFER_SIZE);
            const LevelPoint* p = render_level::points();
            for (int tries = 0, drawn = 0; drawn < 12 && tries < 100; ++tries) {
                const LevelPoint& near = p[rng() % level_header.point_count];
                int32_t x = near.x + int32_t(rng() % 161) - 80, y = near.y + int32_t(rng() % 161) - 80;
                int32_t s = locate_segment(x, y, -1);
                if (s < 0) continue;
                const LevelSector& sec = render_level::sector(render_level::segment(uint32_t(s)).sector);
                int32_t eye = sec.floor_height - 20 - int32_t(rng() % 100);
                int32_t heading = int32_t(rng() & 0x3FFF);
                current_view = VIEW_RECORDS[rng() % VIEW_RECORD_COUNT];
                int32_t look = (int32_t(rng() % 5) - 2) * current_view.horizon_step;
                current_view.horizon_row += look, current_view.rows_above += look, current_view.rows_below -= look;
                SCOPED_TRACE(testing::Message() << "at " << x << "," << y << " eye " << eye << " heading " << heading
                                                << " width " << current_view.width << " look " << look);
                view(level, x, y, eye, heading);
                if (testing::Test::HasFatalFailure()) return poses;
                ++drawn, ++poses;
            }
        }
        return poses;
    }

    // The view drawn from the pose, by the given loops, from the same level state
    // (ceilings scroll as they are drawn).
    std::vector<uint8_t> draw(const std::vector<uint8_t>& level, int32_t x, int32_t y, int32_t eye, int32_t heading,
                              bool plain) {
        std::memcpy(pc::lin(level_buffer, LEVEL_BUFFER_SIZE), level.data(), LEVEL_BUFFER_SIZE);
        wall_column_drawer = plain ? plain_wall_column : draw_wall_column;
        flat_row_drawer = plain ? plain_flat_row : draw_flat_row;
        clear(0xEE);
        frame(x, y, eye, heading);
        const uint8_t* b = pc::lin(back_buffer, 640 * 400);
        return std::vector<uint8_t>(b, b + 640 * 400);
    }
};

TEST_F(LoopsTest, RandomViewsOfTheDemoLevelsDrawAsThePlainLoopsDo) {
    std::mt19937 rng(13);
    std::vector<uint8_t> textures(8 * TEXTURE_BYTES);
    for (size_t i = 0; i < textures.size(); ++i) textures[i] = uint8_t(rng() % 5 ? rng() : 0);  // some transparent texels
    this->textures(textures);
    counts = {};
    int poses =
        random_views(rng, [&](const std::vector<uint8_t>& level, int32_t x, int32_t y, int32_t eye, int32_t heading) {
            std::vector<uint8_t> fast = draw(level, x, y, eye, heading, false);
            std::vector<uint8_t> plain = draw(level, x, y, eye, heading, true);
            ASSERT_EQ(fast, plain);
        });
    EXPECT_GE(poses, 200);
    EXPECT_GT(counts.columns, 100 * poses);
    EXPECT_GT(counts.rows, 100 * poses);
}

// Spans drawn far to near cover each other: the pixels a nearer opaque wall
// or flat writes again are left out of the farther spans. The pictures are
// those of every span drawn whole, and fewer pixels are written.
TEST_F(LoopsTest, LeavingOutCoveredPixelsKeepsThePicturesOfTheDemoLevels) {
    std::mt19937 rng(29);
    std::vector<uint8_t> textures(8 * TEXTURE_BYTES);
    for (size_t i = 0; i < textures.size(); ++i) textures[i] = uint8_t(rng() % 5 ? rng() : 0);
    this->textures(textures);
    int64_t written = 0, whole = 0;
    int fewer = 0;
    int poses =
        random_views(rng, [&](const std::vector<uint8_t>& level, int32_t x, int32_t y, int32_t eye, int32_t heading) {
            counts = {};
            trim_covered_spans = true;
            std::vector<uint8_t> trimmed = draw(level, x, y, eye, heading, true);
            const int64_t trimmed_pixels = counts.pixels;
            counts = {};
            trim_covered_spans = false;
            std::vector<uint8_t> plain = draw(level, x, y, eye, heading, true);
            ASSERT_EQ(trimmed, plain);
            EXPECT_LE(trimmed_pixels, counts.pixels);
            written += trimmed_pixels, whole += counts.pixels;
            fewer += trimmed_pixels < counts.pixels;
        });
    EXPECT_GE(poses, 200);
    EXPECT_GT(fewer, poses / 2) << written << " " << whole;
    EXPECT_LT(written, whole);
}

// The demo start map's hall seen along +x (the benchmark's view), rooms
// behind rooms: drawn whole, its spans write far more pixels than the view
// holds; trimmed, hardly more than the view.
TEST_F(LoopsTest, TheHallIsDrawnWithoutWritingItsPixelsTwice) {
    load_showcase();
    wall_column_drawer = plain_wall_column;
    flat_row_drawer = plain_flat_row;
    const int64_t view = 640 * 400;
    for (bool trim : {false, true}) {
        counts = {};
        trim_covered_spans = trim;
        frame(2 * 128 + 64, 2 * 128 + 64, 132, 4096);
        if (trim) EXPECT_LT(counts.pixels, view * 101 / 100);
        else EXPECT_GT(counts.pixels, view * 12 / 10);
    }
}

TEST_F(LoopsTest, RandomSpansDrawAsThePlainLoopsDo) {
    // Steps of many rows or texels a pixel, negative and far coordinates.
    std::mt19937_64 rng(17);
    // A signed value below 2^bits, of any size up to that.
    auto any = [&](int bits) { return int64_t(rng() >> (64 - bits + rng() % bits)) * (rng() % 2 ? 1 : -1); };
    std::vector<uint8_t> texture(TEXTURE_BYTES);
    for (auto& t : texture) t = uint8_t(rng() % 4 ? rng() : 0);
    for (int round = 0; round < 2000; ++round) {
        const int32_t shade_row = int32_t(rng() % 16);
        std::vector<uint8_t> fast(16 * 400, 0xEE), plain = fast;  // columns 16 bytes apart
        WallColumn w{fast.data() + rng() % 16, 16, int64_t(1 + rng() % 400), texture.data() + rng() % 128, any(50), any(40),
                     shade(shade_row), shade_row, rng() % 2 == 0};
        draw_wall_column(w);
        w.out = plain.data() + (w.out - fast.data());
        plain_wall_column(w);
        ASSERT_EQ(fast, plain) << "column " << round;

        FlatRow f{fast.data(), int64_t(1 + rng() % 640), texture.data(), any(50), any(50), any(42), any(42),
                  shade(shade_row), shade_row};
        draw_flat_row(f);
        f.out = plain.data();
        plain_flat_row(f);
        ASSERT_EQ(fast, plain) << "row " << round;
    }
}

}  // namespace
}  // namespace drune_test
