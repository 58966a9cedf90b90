/*
 * Tests the drawing of a star system's planets. A fixture builds a three-star galaxy. Its helper
 * sets the picture centre and radius and draws the selected system, and the tests then read back
 * both the screen and the PlanetLayout the drawing leaves in game state. They check that a system
 * always draws the same picture whatever the generator held before, and that a change of scale
 * keeps the planet count, angles and base. They also check that a destroyed system shows only its
 * orbits, and the exact layout of the zero-seed system. Separate tests cover the orbit ellipse,
 * circle and 16x16 tile primitives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "campaign/campaign_fixture.h"
#include "platform/fixed_point_maths.h"

namespace drune_test {
namespace {

class PlanetPictureTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        std::vector<testdata::Star> stars(3);
        stars[0] = {};  // all coordinates 0: the generator's seed comes out 0
        stars[0].base_planet = 4;
        stars[1].x = 57;
        stars[1].y = -23;
        stars[1].z = 101;
        stars[1].colour_class = 0x40;
        stars[1].base_planet = 12;
        // Star 2 sits where star 1 does, so both give the same planets, but star 2 has no base
        // planet (-1).
        stars[2] = stars[1];
        stars[2].base_planet = -1;
        set_galaxy(stars);
    }
    // The drawing routine reads these globals rather than taking arguments, so they must be set
    // before each call.
    static void draw(int32_t system, int32_t cx, int32_t cy, int32_t radius) {
        game_state().selected_system = system;
        picture_centre_x = cx;
        picture_centre_y = cy;
        picture_radius = radius;
        draw_planet_system();
    }
    static PlanetLayout layout() { return game_state().planet_layout; }
};

TEST_F(PlanetPictureTest, TheSameSystemDrawsTheSamePictureAndLayoutTwice) {
    draw(1, 320, 172, 280);
    std::vector<uint8_t> first = picture();
    PlanetLayout a = layout();
    // Saved so the test can show the generator ends in the same state after the second draw,
    // despite the value forced into it below.
    uint8_t generator_after = random_state[1];
    clear_screen();
    random_state[1] = 0x5A;  // the generator's earlier state does not matter
    draw(1, 320, 172, 280);
    EXPECT_EQ(picture(), first);
    PlanetLayout b = layout();
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(random_state[1], generator_after);
}

TEST_F(PlanetPictureTest, AnotherScaleKeepsCountAnglesAndBase) {
    draw(1, 320, 172, 280);
    PlanetLayout big = layout();
    draw(1, 520, 78, 96);
    PlanetLayout small = layout();
    ASSERT_GE(big.count, 4);
    ASSERT_LE(big.count, 6);
    EXPECT_EQ(small.count, big.count);
    EXPECT_EQ(small.base_index, big.base_index);
    EXPECT_EQ(small.base_tile, big.base_tile);
    EXPECT_NE(big.base_index, -1);
    for (int p = 0; p < big.count; ++p) {
        // The vertical offset is multiplied by 3 because positions put the cosine term, divided by
        // 3, on y. atan2 of x against 3y then recovers the planet's angle at either scale, and 0.2
        // rad absorbs the rounding at the small radius.
        double a_big = std::atan2(big.position[p][0] - 320.0, 3.0 * (big.position[p][1] - 172));
        double a_small = std::atan2(small.position[p][0] - 520.0, 3.0 * (small.position[p][1] - 78));
        EXPECT_NEAR(std::remainder(a_big - a_small, 2 * M_PI), 0.0, 0.2) << "planet " << p;
        EXPECT_GT(big.orbit_radius[p], small.orbit_radius[p]);
    }
    EXPECT_EQ(small.position[small.count][0], 520);  // the star after the planets
    EXPECT_EQ(small.position[small.count][1], 78);
}

TEST_F(PlanetPictureTest, ADestroyedSystemShowsItsOrbitsOnly) {
    draw(1, 320, 172, 280);
    PlanetLayout whole = layout();
    clear_screen();
    game_state().star_table[1].ships = SHIPS_DESTROYED;
    draw(1, 320, 172, 280);
    std::set<uint8_t> colours(screen(), screen() + BACK_BUFFER_SIZE);
    // Only the background 0 and the orbit colour may remain on the whole screen: no planet, star
    // or marker tile.
    EXPECT_EQ(colours, (std::set<uint8_t>{0, ORBIT_COLOUR}));
    PlanetLayout destroyed = layout();
    EXPECT_EQ(destroyed.count, whole.count);
    EXPECT_EQ(std::memcmp(destroyed.position, whole.position, sizeof whole.position), 0);
}

TEST_F(PlanetPictureTest, WithoutABaseNoMarkerIsDrawnAndTheBaseTileStays) {
    std::memset(tile_store[TILE_BASE_MARKER], 0x01, sizeof tile_store[TILE_BASE_MARKER]);  // a colour of its own
    game_state().planet_layout.base_tile = 77;
    draw(2, 320, 172, 280);
    EXPECT_EQ(layout().base_index, -1);
    EXPECT_EQ(layout().base_tile, 77);
    for (uint32_t i = 0; i < BACK_BUFFER_SIZE; ++i) ASSERT_NE(screen()[i], 0x01) << i;
    clear_screen();
    draw(1, 320, 172, 280);
    int32_t b = layout().base_index;
    // The marker is expected 3 pixels right of and 3 pixels above the base planet's position.
    EXPECT_EQ(pixel(layout().position[b][0] + 3, layout().position[b][1] - 3), 0x01);
}

TEST_F(PlanetPictureTest, AZeroSeedInSystemZeroKeepsTheGeneratorAtZero) {
    draw(0, 320, 172, 280);
    PlanetLayout l = layout();
    EXPECT_EQ(random_state[1], 0);
    ASSERT_EQ(l.count, 4);
    EXPECT_EQ(l.base_index, 0);
    EXPECT_EQ(l.base_tile, 0);  // planet tile 24
    // With radius 280 the step is 56 and half 28, so orbits 0 to 3 are expected at 84, 140, 196
    // and 252.
    const int32_t step = 280 / 5, half = step / 2;
    const int angle_bytes[4] = {115, 0, 115, 0};
    for (int p = 0; p < 4; ++p) {
        int32_t r = step * (p + 1) + half;
        EXPECT_EQ(l.orbit_radius[p], r);
        // The byte angle is multiplied by 64 to reach sin_cos_of's units, so byte 115 becomes
        // 7360. x takes the sine term, and y takes the cosine term divided by 3.
        SinCos sc = sin_cos_of(angle_bytes[p] * 64);
        EXPECT_EQ(l.position[p][0], 320 + static_cast<int32_t>((int64_t{r} * sc.sine) >> 30)) << p;
        EXPECT_EQ(l.position[p][1], 172 + static_cast<int32_t>((int64_t{r} * sc.cosine) >> 30) / 3) << p;
    }
    // Every planet is tile 24; its centre pixel lands on the planet.
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(pixel(l.position[p][0], l.position[p][1]), tile_store[TILE_PLANETS][7 * 16 + 7]) << p;
}

// The points of an ellipse drawn with chords: its vertices are lit.
struct ArcCase {
    int32_t r;
    int32_t step;
};
class OrbitEllipseTest : public CampaignTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(OrbitEllipseTest, ChordsRunFromJustUnderAQuarterTurnDownToZero) {
    const ArcCase c = GetParam();
    picture_centre_x = 320;
    picture_centre_y = 240;
    draw_colour = 0x69;
    draw_orbit_ellipse(c.r);
    auto at = [&](int32_t angle, int sx, int sy) {
        SinCos sc = sin_cos_of(angle);
        int32_t x = static_cast<int32_t>((int64_t{c.r} * sc.sine) >> 30);
        int32_t y = static_cast<int32_t>(static_cast<uint32_t>((int64_t{c.r} * sc.cosine) >> 30) / 3);
        return pixel(320 + sx * x, 240 + sy * y);
    };
    // Every chord end from 4011 down in steps of c.step must be lit in all four quadrants, and the
    // angle-0 points are checked separately below.
    for (int32_t angle = 4011; angle > 0; angle -= c.step)
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) EXPECT_EQ(at(angle, sx, sy), 0x69) << angle;
    EXPECT_EQ(at(0, 1, 1), 0x69);
    EXPECT_EQ(at(0, 1, -1), 0x69);
    // The sides are closed at the first point, short of the full radius.
    int32_t x0 = static_cast<int32_t>((int64_t{c.r} * sin_cos_of(4011).sine) >> 30);
    EXPECT_EQ(pixel(320 + x0, 240), 0x69);
    EXPECT_EQ(pixel(320 - x0, 240), 0x69);
    // When the first point falls short of the full radius, the side is closed there, so the pixel
    // at the full radius stays unlit.
    if (x0 < c.r) {
        EXPECT_EQ(pixel(320 + c.r, 240), 0);
    }
}
// Each case pairs a radius with the chord step it is expected to use: 512 for radii 20 and 79, and
// 256 for 80 and 280.
INSTANTIATE_TEST_SUITE_P(Radii, OrbitEllipseTest,
                         ::testing::Values(ArcCase{20, 512}, ArcCase{79, 512}, ArcCase{80, 256}, ArcCase{280, 256}));

TEST_F(CampaignTest, ACircleIsRoundAndClosed) {
    picture_centre_x = 300;
    picture_centre_y = 200;
    draw_colour = 0x2A;
    draw_circle(100);
    for (auto [x, y] : {std::pair{400, 200}, {200, 200}, {300, 300}, {300, 100}}) EXPECT_EQ(pixel(x, y), 0x2A);
    // The angle 4096 - 512 = 3584 gives a point off both axes; it and its mirror through the
    // centre must both be lit.
    SinCos sc = sin_cos_of(4096 - 512);
    int32_t x = static_cast<int32_t>((int64_t{100} * sc.sine) >> 30),
            y = static_cast<int32_t>((int64_t{100} * sc.cosine) >> 30);
    EXPECT_EQ(pixel(300 + x, 200 + y), 0x2A);
    EXPECT_EQ(pixel(300 - x, 200 - y), 0x2A);
    EXPECT_EQ(pixel(300, 200), 0);
}

// Pixel (7,7) of the tile lands on the given point, so pixel (0,0) goes to (93,43) and (15,15) to
// (108,58). A zero tile pixel leaves the screen's 0x44, as at (94,43).
TEST_F(CampaignTest, ATileLandsWithItsPixelSevenSevenOnThePointAndZeroIsTransparent) {
    std::memset(tile_store[30], 0, sizeof tile_store[30]);
    tile_store[30][0] = 0x11;
    tile_store[30][7 * 16 + 7] = 0x22;
    tile_store[30][15 * 16 + 15] = 0x33;
    std::memset(screen(), 0x44, BACK_BUFFER_SIZE);
    blit_sprite16(30, 100, 50);
    EXPECT_EQ(pixel(93, 43), 0x11);
    EXPECT_EQ(pixel(100, 50), 0x22);
    EXPECT_EQ(pixel(108, 58), 0x33);
    EXPECT_EQ(pixel(94, 43), 0x44);
    // At the edges of the screen what lies off it is dropped.
    blit_sprite16(30, 639, 479);
    EXPECT_EQ(pixel(632, 472), 0x11);
    blit_sprite16(30, 0, 0);
    EXPECT_EQ(pixel(0, 0), 0x22);
}

}  // namespace
}  // namespace drune_test
