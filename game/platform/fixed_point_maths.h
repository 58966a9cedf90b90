// Fixed-point maths: 14-bit angles, the 2.30 quarter-wave sine table loaded
// from PACS\DUM_SINE.BIN, the angle of a vector, integer square roots and
// compass directions. The game has no floating point of its own.
#pragma once

#include <cstdint>

// An angle: 16,384 units make a full turn; angles are kept masked to one turn.
inline constexpr int32_t FULL_TURN = 16384;
inline constexpr int32_t HALF_TURN = FULL_TURN / 2;
inline constexpr int32_t QUARTER_TURN = FULL_TURN / 4;
inline constexpr int32_t ANGLE_MASK = FULL_TURN - 1;
inline constexpr int32_t FIXED_ONE = 0x40000000;   // 1.0 in 2.30
inline constexpr uint32_t SINE_TABLE_ENTRIES = 4097;
inline constexpr uint32_t SINE_TABLE_BYTES = SINE_TABLE_ENTRIES * 4;

// The angle sin_cos reads (stored back masked) and the 2.30 results it writes.
extern int32_t trig_angle;
extern int32_t trig_sine;
extern int32_t trig_cosine;

// A quarter wave runs from 0 to 1.0: a loaded table with any other entry is
// refused, since the lookups negate and multiply its values.
[[nodiscard]] bool sine_table_in_range(const uint8_t* table);

struct SinCos {
    int32_t sine;
    int32_t cosine;
};
// The table lookup of sin_cos for one angle, without the globals.
SinCos sin_cos_of(int32_t angle);
void sin_cos();

int32_t angle_to(int32_t s, int32_t c);

// Rounded square roots. The 64-bit form saturates at 0xFFFFFFFF where the
// rounded root would need 33 bits.
uint32_t isqrt64(uint64_t n);
uint32_t isqrt32(uint32_t n);
// The same rounding for the 128-bit products of the space side's leads,
// saturating at the largest 64-bit value.
uint64_t isqrt128(unsigned __int128 n);

// Compass direction of a vector (0 along +dy, clockwise toward +dx); -1 for (0, 0).
int32_t direction16_of(int32_t dx, int32_t dy);
int32_t direction8_of(int32_t dx, int32_t dy);
