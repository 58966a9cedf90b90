#include "fixed_point_maths.h"

#include <cstring>

#include "pc/machine.h"
#include "platform/startup.h"

int32_t trig_angle = 0;
int32_t trig_sine = 0;
int32_t trig_cosine = FIXED_ONE;

namespace {

// The table as the start-up loaded it into static storage.
const uint8_t* table_bytes() { return pc::lin(sine_table, SINE_TABLE_BYTES); }

int32_t entry(const uint8_t* table, int32_t i) {
    int32_t v;
    std::memcpy(&v, table + 4 * i, 4);  // little-endian, as the host
    return v;
}

}  // namespace

bool sine_table_in_range(const uint8_t* table) {
    for (uint32_t i = 0; i < SINE_TABLE_ENTRIES; ++i) {
        int32_t v = entry(table, static_cast<int32_t>(i));
        if (v < 0 || v > FIXED_ONE) return false;
    }
    return true;
}

SinCos sin_cos_of(int32_t angle) {
    const uint8_t* table = table_bytes();
    int32_t r = angle & ANGLE_MASK;
    bool sine_negative = false;
    bool cosine_negative = false;
    if (r > HALF_TURN) {
        r = FULL_TURN - r;
        sine_negative = true;
    }
    if (r > QUARTER_TURN) {
        r = HALF_TURN - r;
        cosine_negative = true;
    }
    int32_t s = entry(table, r);
    int32_t c = entry(table, QUARTER_TURN - r);
    return {sine_negative ? -s : s, cosine_negative ? -c : c};
}

void sin_cos() {
    trig_angle &= ANGLE_MASK;
    SinCos sc = sin_cos_of(trig_angle);
    trig_sine = sc.sine;
    trig_cosine = sc.cosine;
}

int32_t angle_to(int32_t s, int32_t c) {
    if (c == 0) return s >= 0 ? QUARTER_TURN : HALF_TURN + QUARTER_TURN;
    if (s == 0) return c > 0 ? 0 : HALF_TURN;

    // Squares and their sum in 64 bits: the bound below keeps the sum under
    // 2^31 as the table search expects, and no product can overflow on the way.
    int64_t ls = s;
    int64_t lc = c;
    auto magnitude = [](int64_t v) { return v < 0 ? -v : v; };
    while (magnitude(ls) >= 46300 || magnitude(lc) >= 46300 || ls * ls + lc * lc >= (int64_t{1} << 31)) {
        ls >>= 1;
        lc >>= 1;
    }
    uint64_t s2 = static_cast<uint64_t>(ls * ls);
    uint64_t sum = s2 + static_cast<uint64_t>(lc * lc);
    // |s| / sqrt(s^2 + c^2) in 2.30: the quotient in 2.60, then its root.
    uint64_t q = static_cast<uint64_t>((static_cast<unsigned __int128>(s2) << 60) / sum);
    int32_t t = static_cast<int32_t>(isqrt64(q));

    const uint8_t* table = table_bytes();
    int32_t lo = 0;
    int32_t hi = QUARTER_TURN;
    while (lo < hi) {
        int32_t mid = (lo + hi) / 2;
        int32_t v = entry(table, mid);
        if (t < v) {
            hi = mid - 1;
        } else if (t == v) {
            lo = mid;
            break;
        } else {
            lo = mid + 1;
        }
    }
    int32_t angle = lo;
    int32_t at = entry(table, lo);
    if (t > at && lo < QUARTER_TURN) {
        if (int64_t{t} - at >= int64_t{entry(table, lo + 1)} - t) angle = lo + 1;
    } else if (t < at && lo > 0) {
        if (int64_t{at} - t >= int64_t{t} - entry(table, lo - 1)) angle = lo - 1;
    }

    if (c < 0) angle = HALF_TURN - angle;
    if (s < 0) angle = FULL_TURN - angle;
    return angle & ANGLE_MASK;
}

namespace {

// Bit-pair square root: floor(sqrt(n)), rounded up when the remainder n - r^2
// is at least r.
template <class U>
U rounded_root(U n, int bits) {
    if (n == 0) return 0;  // no bit pairs at all: nothing to round
    int shift = bits - 2;
    while (shift > 0 && ((n >> shift) & 3) == 0) shift -= 2;
    // The remainder stays below 2 root + 1, so the type holds it and the trial.
    U root = 0;
    U remainder = 0;
    for (; shift >= 0; shift -= 2) {
        remainder = (remainder << 2) | ((n >> shift) & 3);
        U trial = (root << 2) | 1;
        root <<= 1;
        if (remainder >= trial) {
            remainder -= trial;
            root |= 1;
        }
    }
    return remainder >= root ? root + 1 : root;
}

}  // namespace

uint32_t isqrt64(uint64_t n) {
    uint64_t r = rounded_root(n, 64);
    return r > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(r);
}

uint32_t isqrt32(uint32_t n) { return static_cast<uint32_t>(rounded_root<uint64_t>(n, 32)); }

uint64_t isqrt128(unsigned __int128 n) {
    unsigned __int128 r = rounded_root(n, 128);
    return r > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(r);
}

namespace {

// Folds a vector with both components non-zero into a, b > 0, counting the
// quarter turns that took it there. 64-bit so that negating INT_MIN and the
// comparisons' products never overflow.
struct FoldedVector {
    int32_t quarters;
    int64_t a, b;
};

FoldedVector fold_to_first_quadrant(int32_t dx, int32_t dy) {
    int64_t x = dx, y = dy;
    int32_t quarters = 0;
    if (x < 0) {
        quarters = 2;
        x = -x;
        y = -y;
    }
    if (y < 0) return {quarters + 1, -y, x};
    return {quarters, x, y};
}

}  // namespace

int32_t direction16_of(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return -1;
    if (dx == 0) return dy > 0 ? 0 : 8;
    if (dy == 0) return dx > 0 ? 4 : 12;
    auto [quarters, a, b] = fold_to_first_quadrant(dx, dy);
    int32_t base = quarters * 4;
    int32_t d;
    if (a == b) {
        d = base + 2;
    } else if (a > b) {
        d = a > 4 * b ? base + 4 : a >= 3 * b / 2 ? base + 3 : base + 2;
    } else {
        d = b > 4 * a ? base : b > 3 * a / 2 ? base + 1 : base + 2;
    }
    return d % 16;
}

int32_t direction8_of(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return -1;
    if (dx == 0) return dy > 0 ? 0 : 4;
    if (dy == 0) return dx > 0 ? 2 : 6;
    auto [quarters, a, b] = fold_to_first_quadrant(dx, dy);
    int32_t base = quarters * 2;
    int32_t d;
    if (a == b) {
        d = base + 1;
    } else if (a > b) {
        d = a > 2 * b ? base + 2 : base + 1;
    } else {
        d = b >= 2 * a ? base : base + 1;
    }
    return d % 8;
}
