/*
 * Checks the fixed-point maths against exact rules: sine and cosine of a 14-bit angle (16384 to
 * the turn) from the loaded table, the inverse search angle_to, rounded square roots at three
 * widths, and the compass directions of a vector. sin_cos reads trig_angle and leaves its results
 * in trig_sine and trig_cosine, so each case sets the angle before the call. The fixture's
 * sine_entry gives the expected table values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "platform/fixed_point_maths.h"
#include "sine_table_fixture.h"

using drune_test::sine_entry;

namespace {

class FixedPointMaths : public drune_test::SineTableTest {};

// Angle 1 expects cosine sine_entry(4095) because cos a = sin(4096 - a), and 8193 is 8192 + 1,
// which negates both; -4096 masks to 12288.
TEST_F(FixedPointMaths, SinCosFollowsTheQuadrants) {
    const int32_t half = sine_entry(2048);
    struct Case {
        int32_t angle, sine, cosine;
    } cases[] = {
        {0, 0, FIXED_ONE},         {4096, FIXED_ONE, 0},    {8192, 0, -FIXED_ONE},   {12288, -FIXED_ONE, 0},
        {16384, 0, FIXED_ONE},     {2048, half, half},      {6144, half, -half},     {10240, -half, -half},
        {14336, -half, half},      {-4096, -FIXED_ONE, 0},  {1, sine_entry(1), sine_entry(4095)},
        {8193, -sine_entry(1), -sine_entry(4095)},
    };
    for (const Case& c : cases) {
        trig_angle = c.angle;
        sin_cos();
        EXPECT_EQ(trig_sine, c.sine) << c.angle;
        EXPECT_EQ(trig_cosine, c.cosine) << c.angle;
        EXPECT_EQ(trig_angle, c.angle & 0x3FFF) << "the angle is stored back masked";
    }
}

// The angle points along (s, c). (1000, 1732) is 30 degrees, 16384 / 12 = 1365, and (1732, 1000)
// is 2731. A zero vector gives 4096.
TEST_F(FixedPointMaths, AngleToCases) {
    struct Case {
        int32_t s, c, angle;
    } cases[] = {
        {1, 1, 2048},      {1, -1, 6144},       {-1, -1, 10240},      {-1, 1, 14336},
        {0, 0, 4096},      {0, 7, 0},           {0, -7, 8192},        {7, 0, 4096},
        {-7, 0, 12288},    {1000, 1732, 1365},  {1732, 1000, 2731},   {46300, 46300, 2048},
        {INT_MAX, INT_MAX, 2048},               {INT_MIN, INT_MIN, 10240},
        {INT_MIN, 1, 12288},  // the cosine halves away to nothing
        {1, 100000, 0},       // and the sine
        {-1, -100000, 8192},
    };
    for (const Case& c : cases) EXPECT_EQ(angle_to(c.s, c.c), c.angle) << c.s << ", " << c.c;
}

TEST_F(FixedPointMaths, AngleToInvertsSinCos) {
    // With the table's own values as input the search finds the angle, up to
    // the unit lost to the halving of large values.
    for (int32_t a = 0; a < 16384; a += 7) {
        SinCos sc = sin_cos_of(a);
        int32_t back = angle_to(sc.sine, sc.cosine);
        // Wraps the difference into -8192..8191, so that 0 and 16383 count as one unit apart: back
        // 16383 with a = 0 gives (24575 & 16383) - 8192 = -1.
        int32_t diff = ((back - a + 8192) & 0x3FFF) - 8192;
        EXPECT_LE(std::abs(diff), 1) << a;
        // The same vectors shifted down 16 bits must give the same angle, so the result does not
        // hang on the input's magnitude.
        back = angle_to(sc.sine >> 16, sc.cosine >> 16);
        diff = ((back - a + 8192) & 0x3FFF) - 8192;
        EXPECT_LE(std::abs(diff), 1) << a;
    }
}

// With r the floor root, n rounds up to r + 1 once n - r*r reaches r, so 2 gives 2, 5 gives 2 and
// 6 gives 3.
TEST(SquareRoots, RoundedAsTheBitPairMethodRounds) {
    struct Case {
        uint32_t n, root;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {9, 3}, {12, 4}, {0xFFFFFFFFu, 65536},
                 {65535u * 65535u, 65535}, {65535u * 65535u + 65534u, 65535}, {65535u * 65535u + 65535u, 65536}};
    for (const Case& c : cases) {
        EXPECT_EQ(isqrt32(c.n), c.root) << c.n;
        EXPECT_EQ(isqrt64(c.n), c.root) << c.n;
        EXPECT_EQ(isqrt128(c.n), c.root) << c.n;
    }
    using u128 = unsigned __int128;
    EXPECT_EQ(isqrt128(u128{1} << 100), uint64_t{1} << 50);
    EXPECT_EQ(isqrt128(u128{0xFFFFFFFFFFull} * 0xFFFFFFFFFFull + 0xFFFFFFFFFFull), 0x10000000000ull);
    EXPECT_EQ(isqrt128(~u128{0}), ~uint64_t{0}) << "saturates where the root needs 65 bits";
    EXPECT_EQ(isqrt64(uint64_t{1} << 62), 1u << 31);
    EXPECT_EQ(isqrt64(0xFFFFFFFEull * 0xFFFFFFFEull), 0xFFFFFFFEu);
    EXPECT_EQ(isqrt64(0xFFFFFFFFull * 0xFFFFFFFFull), 0xFFFFFFFFu);
    // Where the rounded root needs 33 bits it stays at the largest 32-bit value.
    EXPECT_EQ(isqrt64(~uint64_t{0}), 0xFFFFFFFFu);
}

TEST(SquareRoots, MatchTheRuleOnRandomInput) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        uint64_t n = rng() >> (rng() % 64);
        uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<long double>(n)));
        while (r * r > n) --r;
        while ((r + 1) * (r + 1) <= n) ++r;
        // n == 0 is excluded, because 0 - 0 >= 0 would otherwise round it to 1.
        uint64_t expected = n - r * r >= r && n != 0 ? r + 1 : r;
        if (expected > 0xFFFFFFFFu) expected = 0xFFFFFFFFu;
        ASSERT_EQ(isqrt64(n), expected) << n;
        if (n <= 0xFFFFFFFFu) {
            ASSERT_EQ(isqrt32(static_cast<uint32_t>(n)), expected) << n;
        }
    }
}

// Points count clockwise from +y: 0 is +y, 4 is +x, 8 is -y and 12 is -x, and a zero vector gives
// -1. (2, 3) gives 2 and (3, 2) gives 3.
TEST(Directions, SixteenPoints) {
    struct Case {
        int32_t dx, dy, d;
    } cases[] = {
        {0, 0, -1},    {0, 5, 0},     {5, 0, 4},      {0, -5, 8},      {-5, 0, 12},
        {1, 10, 0},    {10, 1, 4},    {3, 2, 3},      {2, 3, 2},       {2, 4, 1},
        {-1, 10, 0},   {1, 1, 2},     {1, -1, 6},     {-1, -1, 10},    {-1, 1, 14},
        {10, -1, 4},   {1, -10, 8},   {-10, -1, 12},  {-3, 2, 14},
        {INT_MIN, INT_MIN, 10},       {INT_MAX, INT_MIN, 6},           {INT_MIN, 1, 12},
    };
    for (const Case& c : cases) EXPECT_EQ(direction16_of(c.dx, c.dy), c.d) << c.dx << ", " << c.dy;
}

// Eight points on the same compass, where +x is 2 and -x is 6.
TEST(Directions, EightPoints) {
    struct Case {
        int32_t dx, dy, d;
    } cases[] = {
        {0, 0, -1},   {0, 5, 0},    {5, 0, 2},     {0, -5, 4},    {-5, 0, 6},    {1, 2, 0},
        {2, 1, 1},    {3, 1, 2},    {1, 1, 1},     {2, -1, 2},    {1, -3, 4},    {-1, -1, 5},
        {-3, 1, 6},   {-1, 1, 7},   {-1, 3, 0},    {INT_MIN, INT_MIN, 5},        {INT_MAX, 1, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(direction8_of(c.dx, c.dy), c.d) << c.dx << ", " << c.dy;
}

TEST(Directions, AgreeWithTheAngleOfTheVector) {
    // Each direction covers the arc around its compass point, give or take
    // the coarse 3/2 and 4 ratios of the comparisons.
    for (int dx = -20; dx <= 20; ++dx) {
        for (int dy = -20; dy <= 20; ++dy) {
            if (dx == 0 && dy == 0) continue;
            // atan2(dx, dy) measures from +y toward +x, the same sense as the directions, here
            // taken as a fraction of a turn.
            double turn = std::atan2(dx, dy) / (2 * M_PI);
            int d16 = direction16_of(dx, dy);
            // remainder wraps the error to half the compass, so direction 15 against a turn near 0
            // counts as one off, not fifteen.
            double err16 = std::remainder(turn * 16 - d16, 16.0);
            EXPECT_LE(std::abs(err16), 0.75) << dx << ", " << dy;
            int d8 = direction8_of(dx, dy);
            double err8 = std::remainder(turn * 8 - d8, 8.0);
            EXPECT_LE(std::abs(err8), 0.75) << dx << ", " << dy;
        }
    }
}

}  // namespace
