#include "world/interior/render/render_surfaces.h"

#include <algorithm>
#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/fixed_point_maths.h"
#include "platform/startup.h"
#include "platform/texture_set.h"
#include "platform/video.h"
#include "world/interior/render/render_level.h"
#include "world/interior/render/render_visibility.h"
#include "world/interior/render/view_spans.h"
#include "world/interior/render/view_mode.h"
#include "world/campaign/game_state.h"

using namespace render_level;

int32_t segment_column_left = 0;
int32_t segment_column_right = 0;
int32_t segment_light_term = 0;
int32_t wall_slide = 0;
uint32_t render_texture_block = 0;
uint32_t render_texture_count = 0;

namespace {

using i128 = __int128;

int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
int64_t ceil_div(int64_t a, int64_t b) { return -floor_div(-a, b); }
int64_t round_div(int64_t a, int64_t b) { return b < 0 ? floor_div(-2 * a - b, -2 * b) : floor_div(2 * a + b, 2 * b); }

int32_t light_row(int64_t z, int32_t light) {
    int64_t row = std::min<int64_t>((z + 64) >> 7, 12) + light;
    return static_cast<int32_t>(std::clamp<int64_t>(row, 0, 15));
}

// The darkness of the level darkens both walls and flats of every segment;
// the segment's own term stays as the driver set it.
int32_t mapper_light() { return segment_light_term - game_state().map_darkness; }

struct Target {
    uint8_t* pixels;  // at the centre column of the horizon row
    const uint8_t* shade;
    int32_t row_width;
    int32_t half_width;
    int32_t rows_above;
    int32_t rows_below;
};

Target target() {
    const ViewRecord& v = current_view;
    Target t;
    uint8_t* buffer = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    t.pixels = buffer + static_cast<int64_t>(v.top + v.horizon_row) * v.row_width + v.left + v.centre_column;
    t.shade = pc::lin(shade_table(), SHADE_TABLE_SIZE);
    t.row_width = v.row_width;
    t.half_width = v.half_width;
    t.rows_above = v.rows_above;
    t.rows_below = v.rows_below;
    return t;
}

// Rows per texel shift of a scale code: 1, 2, 1/2 and 1/4 texels per unit.
constexpr int kScaleShift[4] = {0, 1, -1, -2};
int64_t scaled(int64_t v, uint32_t code) {
    int s = kScaleShift[code & 3];
    return s >= 0 ? v * (int64_t{1} << s) : v >> -s;
}

// Wall quads (kind 0), column by column.
void texture_map_polygon(const LevelPoint& L, const LevelPoint& R, int32_t top, int32_t bottom, const WallTexture& w) {
    uint32_t texture = texture_address(w.texture);
    if (texture == 0) return;
    const bool transparent = (w.texture & 0x80) != 0;
    const int32_t light = mapper_light();
    if (L.view_depth < 0 && R.view_depth < 0) return;
    if (int64_t{R.view_x} * L.view_depth - int64_t{L.view_x} * R.view_depth <= 0) return;

    const Target tg = target();
    const int32_t hw = tg.half_width;
    int32_t right;
    if (R.view_x >= 0 && R.view_x > R.view_depth) {
        right = hw - 1;
    } else if (R.view_depth < 0) {
        if (L.view_x < 0) return;
        right = hw - 1;
    } else if (-R.view_x > R.view_depth) {
        return;
    } else if (R.view_depth == 0) {
        right = hw - 1;  // R at the camera itself
    } else {
        right = static_cast<int32_t>(std::min<int64_t>(round_div(int64_t{R.view_x} * hw, R.view_depth), hw - 1));
    }
    int32_t left;
    if (L.view_depth < 0 || -L.view_x > L.view_depth || L.view_depth == 0) {
        if (L.view_depth >= 0 && L.view_x > L.view_depth) return;
        left = -hw;
    } else if (L.view_x > L.view_depth) {
        return;
    } else {
        left = static_cast<int32_t>(round_div(int64_t{L.view_x} * hw, L.view_depth));
    }
    left = std::max({left, segment_column_left, -hw});
    right = std::min({right, segment_column_right, hw - 1});
    if (left > right) return;

    const SinCos phi = sin_cos_of((w.angle - game_state().player_heading) & ANGLE_MASK);
    const int64_t dx = int64_t{L.view_x} - R.view_x, dz = int64_t{L.view_depth} - R.view_depth;
    const i128 length2 = static_cast<i128>(dx * dx + dz * dz) << 32;  // in 16.16 squared
    put_wall_face(WallFace{tg.pixels, pc::lin(texture, TEXTURE_BYTES), tg.shade, tg.row_width, hw, light, w.scale,
                           w.offset & 127, (w.offset >> 7) & 127, int64_t{top} << 16, transparent});
    constexpr int64_t kEndSlack = 2 << 16;

    for (int32_t c = left; c <= right; ++c) {
        const int64_t den = int64_t{c} * phi.cosine - int64_t{hw} * phi.sine;
        if (den == 0) continue;
        const int64_t num = int64_t{hw} * L.view_x - int64_t{c} * L.view_depth;
        // 16.16; in 64 bits when the shifted numerator fits.
        constexpr int64_t kNarrow = int64_t{1} << 17;
        const i128 t_wide = num > -kNarrow && num < kNarrow ? i128{num * (int64_t{1} << 46) / den}
                                                            : (static_cast<i128>(num) << 46) / den;
        // Far beyond any wall a level can hold (lengths stay under 2^17 units).
        if (t_wide < -kEndSlack || t_wide > (i128{1} << 40)) continue;
        int64_t t = static_cast<int64_t>(t_wide);
        // The wall's line runs along its stored angle while its ends are
        // the rounded view points, so a ray just past an end still belongs
        // to it: within two units it is kept at the end, which closes the
        // seam where two walls meet.
        if (t < -kEndSlack || (t > 0 && static_cast<i128>(t - kEndSlack) * (t - kEndSlack) > length2)) continue;
        t = std::max<int64_t>(t, 0);
        // The depth comes from the same rounded end points that bound the
        // flats, so a wall's edge rows meet the floor's and ceiling's rows
        // without a seam; the stored angle only places the texture.
        const int64_t den_points = int64_t{c} * (R.view_depth - L.view_depth) - int64_t{hw} * (R.view_x - L.view_x);
        int64_t z = den_points != 0
                        ? (int64_t{L.view_depth} << 16) + (num * (int64_t{R.view_depth} - L.view_depth) << 16) / den_points
                        : (int64_t{L.view_depth} << 16) + static_cast<int64_t>((static_cast<i128>(t) * phi.cosine) >> 30);
        // Near 2 units and far 2^24 units keep the row arithmetic in 64 bits.
        z = std::clamp<int64_t>(z, int64_t{2} << 16, int64_t{1} << 40);

        // Rows covered: those whose centre lies within the span; texels are
        // sampled at the row centres too, so a texel edge on a row edge
        // cannot flicker between two rows.
        int64_t first = ceil_div(((int64_t{top} * hw) << 17) - z, 2 * z);
        int64_t last = ceil_div(((int64_t{bottom} * hw) << 17) - z, 2 * z) - 1;
        first = std::max<int64_t>(first, -tg.rows_above);
        last = std::min<int64_t>(last, tg.rows_below - 1);
        if (first > last) continue;

        put_wall_column(c, static_cast<int32_t>(first), static_cast<int32_t>(last - first + 1), t, z);
    }
}

// A flat polygon's edges in view space, 16.16, as the rows cross them.
struct PolygonEdges {
    struct Edge {
        int64_t near, far;  // the depth range
        int64_t x, depth;   // the first corner
        int64_t run, rise;  // to the second corner, in whole units
    };
    Edge edge[7];
    uint32_t count = 0;
};

PolygonEdges setup_polygon_edges(const Segment& seg, const LevelPoint* p) {
    PolygonEdges e;
    for (uint32_t i = 0; i < seg.edges; ++i) {
        const LevelPoint &P = p[seg.corner[i]], &Q = p[seg.corner[i + 1]];
        const int64_t pd = int64_t{P.view_depth} << 16, qd = int64_t{Q.view_depth} << 16;
        e.edge[e.count++] = {std::min(pd, qd),
                             std::max(pd, qd),
                             int64_t{P.view_x} << 16,
                             pd,
                             int64_t{Q.view_x} - P.view_x,
                             int64_t{Q.view_depth} - P.view_depth};
    }
    return e;
}

// The view x range (16.16) where the depth line z (16.16) crosses the
// polygon's edges; xmin > xmax when it misses the polygon.
void cross_polygon_edges(const PolygonEdges& edges, int64_t z, int64_t* xmin_out, int64_t* xmax_out) {
    int64_t xmin = INT64_MAX, xmax = INT64_MIN;
    for (uint32_t i = 0; i < edges.count; ++i) {
        const PolygonEdges::Edge& e = edges.edge[i];
        if (z < e.near || z > e.far) continue;
        if (e.rise == 0) {
            xmin = std::min({xmin, e.x, e.x + (e.run << 16)});
            xmax = std::max({xmax, e.x, e.x + (e.run << 16)});
            continue;
        }
        const int64_t x = e.x + (z - e.depth) * e.run / e.rise;
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
    }
    *xmin_out = xmin;
    *xmax_out = xmax;
}

// Flats (kinds 4 and 5), row by row. Each row's depth is exact, so the span
// is where that depth line crosses the polygon (cross_polygon_edges):
// corners behind the camera need no clipping of their own, and the plan
// coordinates step linearly along the row.
void texture_map_polygon(const Segment& seg, int32_t height, uint8_t texture_byte, uint8_t u_offset,
                         uint8_t v_offset, int32_t kind) {
    if (kind == KIND_FLOOR ? height <= 0 : height >= 0) return;
    uint32_t texture = texture_address(texture_byte);
    if (texture == 0) return;
    const LevelPoint* p = points();
    int32_t zmin = 32767, zmax = -32768;
    for (uint32_t i = 0; i < seg.edges; ++i) {
        zmin = std::min<int32_t>(zmin, p[seg.corner[i]].view_depth);
        zmax = std::max<int32_t>(zmax, p[seg.corner[i]].view_depth);
    }
    if (zmax <= 0) return;

    const Target tg = target();
    const int32_t hw = tg.half_width;
    const int32_t light = mapper_light();
    const GameState& g = game_state();
    const SinCos cam = sin_cos_of(g.player_heading & ANGLE_MASK);
    const uint8_t* tex = pc::lin(texture, TEXTURE_BYTES);
    const int32_t cl = std::max(segment_column_left, -hw), cr = std::min(segment_column_right, hw - 1);
    if (cl > cr) return;

    const int64_t h = height;
    // Rows where the plane lies no farther than the farthest corner.
    int64_t from, to;
    // Rows are taken at their centres, as on walls: the floor starts on the
    // row after a wall's last.
    if (kind == KIND_FLOOR) {
        from = std::max<int64_t>(0, ceil_div(2 * h * hw - zmax, 2 * int64_t{zmax}));
        to = tg.rows_below - 1;
    } else {
        from = -tg.rows_above;
        to = std::min<int64_t>(-1, floor_div(2 * h * hw - zmax, 2 * int64_t{zmax}));
    }
    // The depth of a row's centre, 16.16: it falls row by row down a floor
    // and rises down a ceiling.
    auto row_depth = [&](int64_t r) { return ((h * hw) << 17) / (2 * r + 1); };
    if (zmin > 0) {
        // Rows nearer than the nearest corner miss the polygon: the rows
        // kept are those whose depth is at least that corner's.
        const int64_t nearest = int64_t{zmin} << 16;
        int64_t lo = from, hi = to + 1;  // the first row dropped (floors) or kept (ceilings) lies in lo..hi
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            const bool kept = row_depth(mid) >= nearest;
            if (kind == KIND_FLOOR ? kept : !kept) lo = mid + 1;
            else hi = mid;
        }
        if (kind == KIND_FLOOR) to = lo - 1;
        else from = lo;
    }
    const PolygonEdges edges = setup_polygon_edges(seg, p);
    for (int64_t r = from; r <= to; ++r) {
        const int64_t z = row_depth(r);  // positive
        int64_t xmin, xmax;
        cross_polygon_edges(edges, z, &xmin, &xmax);
        if (xmin > xmax) continue;
        int64_t left = std::max<int64_t>(ceil_div(xmin * hw, z), cl);
        int64_t right = std::min<int64_t>(floor_div(xmax * hw, z), cr);
        if (left > right) continue;

        // Plan coordinates in 32.32 at both ends of the span; the fine
        // fraction keeps a 640-column step from drifting by a texel.
        auto plan = [&](int64_t c, int64_t* px, int64_t* py) {
            int64_t vx = c * z / hw;
            *px = (int64_t{g.player_x} << 32) + ((vx * cam.cosine + z * cam.sine) >> 14);
            *py = (int64_t{g.player_y} << 32) + ((z * cam.cosine - vx * cam.sine) >> 14);
        };
        int64_t x0, y0, x1, y1;
        plan(left, &x0, &y0);
        plan(right, &x1, &y1);
        if (kind == KIND_FLOOR) {
            y0 = -y0;
            y1 = -y1;
        }
        const int64_t n = right - left;
        const int64_t sx = n ? (x1 - x0) / n : 0, sy = n ? (y1 - y0) / n : 0;
        int64_t u = x0 + (int64_t{u_offset} << 32), v = y0 + (int64_t{v_offset} << 32);
        const int32_t shade_row = light_row(z >> 16, light);
        put_flat_row(static_cast<int32_t>(r), static_cast<int32_t>(left),
                     FlatRow{tg.pixels + r * tg.row_width + left, n + 1, tex, u, v, sx, sy, tg.shade + shade_row * 256,
                             shade_row});
    }
}

int32_t camera_level() { return game_state().player_height; }

// The side's texture for an edge from corner `from` to corner `to`.
WallTexture edge_texture(const LevelSide& side, uint32_t from, uint32_t to, bool upper) {
    (void)to;
    bool along_a_to_b = !(from == side.point_b);
    return setup_wall_texture(side, along_a_to_b, upper);
}

}  // namespace

// Only bits 16-22 of a wall's texture row and bits 32-38 of a flat's
// coordinates choose a texel, so the loops keep just the low bits that carry
// into them: 32 of the row, and the coordinates shifted up by 25 so that the
// texel's 7 bits come out on top. Row 0 of the shade table is the identity:
// its texels are written as they are, the others through the light row.
namespace {

template <bool kShaded>
void wall_column_loop(const WallColumn& w) {
    uint8_t* out = w.out;
    const uint8_t* texels = w.texels;
    const uint8_t* shade = w.shade;
    const ptrdiff_t pitch = w.row_width;
    uint32_t v = static_cast<uint32_t>(w.v);
    const uint32_t step = static_cast<uint32_t>(w.step);
    int64_t n = w.rows;
    auto texel_at = [texels, shade](uint32_t offset) { return kShaded ? shade[texels[offset]] : texels[offset]; };
    auto texel = [texel_at](uint32_t row) { return texel_at((row >> 9) & 0x3F80); };
#ifdef __SSE2__
    // Eight rows' texture rows side by side, four to a register; their
    // texel offsets come out in the low word of each 32-bit lane.
    if (n >= 8) {
        __m128i rows = _mm_set_epi32(static_cast<int32_t>(v + 3 * step), static_cast<int32_t>(v + 2 * step),
                                     static_cast<int32_t>(v + step), static_cast<int32_t>(v));
        __m128i rows4 = _mm_add_epi32(rows, _mm_set1_epi32(static_cast<int32_t>(4 * step)));
        const __m128i step8 = _mm_set1_epi32(static_cast<int32_t>(8 * step));
        const __m128i offsets = _mm_set1_epi32(0x3F80);
        const ptrdiff_t pitch3 = 3 * pitch, pitch5 = 5 * pitch, pitch7 = 7 * pitch;
        for (; n >= 8; n -= 8, out += 8 * pitch) {
            const __m128i t = _mm_and_si128(_mm_srli_epi32(rows, 9), offsets);
            const __m128i t4 = _mm_and_si128(_mm_srli_epi32(rows4, 9), offsets);
            out[0] = texel_at(_mm_extract_epi16(t, 0));
            out[pitch] = texel_at(_mm_extract_epi16(t, 2));
            out[2 * pitch] = texel_at(_mm_extract_epi16(t, 4));
            out[pitch3] = texel_at(_mm_extract_epi16(t, 6));
            out[4 * pitch] = texel_at(_mm_extract_epi16(t4, 0));
            out[pitch5] = texel_at(_mm_extract_epi16(t4, 2));
            out[2 * pitch3] = texel_at(_mm_extract_epi16(t4, 4));
            out[pitch7] = texel_at(_mm_extract_epi16(t4, 6));
            rows = _mm_add_epi32(rows, step8);
            rows4 = _mm_add_epi32(rows4, step8);
        }
        v = static_cast<uint32_t>(_mm_cvtsi128_si32(rows));
    }
#endif
    // Four pixels a round: the loop's own steps are shared.
    for (; n >= 4; n -= 4, out += 4 * pitch, v += 4 * step) {
        out[0] = texel(v);
        out[pitch] = texel(v + step);
        out[2 * pitch] = texel(v + 2 * step);
        out[3 * pitch] = texel(v + 3 * step);
    }
    for (; n > 0; --n, out += pitch, v += step) *out = texel(v);
}

template <bool kShaded>
void flat_row_loop(const FlatRow& f) {
    uint8_t* out = f.out;
    const uint8_t* texture = f.texture;
    const uint8_t* shade = f.shade;
    uint64_t u = static_cast<uint64_t>(f.u) << 25, v = static_cast<uint64_t>(f.v) << 25;
    const uint64_t su = static_cast<uint64_t>(f.step_u) << 25, sv = static_cast<uint64_t>(f.step_v) << 25;
    auto texel_at = [texture, shade](uint32_t offset) { return kShaded ? shade[texture[offset]] : texture[offset]; };
    auto texel = [texel_at](uint64_t x, uint64_t y) {
        return texel_at(static_cast<uint32_t>(((y >> 50) & 0x3F80) | (x >> 57)));
    };
    int64_t n = f.count;
#ifdef __SSE2__
    // Four pixels a round, two to a register: the texel offsets come out in
    // the low word of each 64-bit lane.
    if (n >= 4) {
        const auto pair = [](uint64_t a, uint64_t step) {
            return _mm_set_epi64x(static_cast<int64_t>(a + step), static_cast<int64_t>(a));
        };
        __m128i u01 = pair(u, su), u23 = pair(u + 2 * su, su);
        __m128i v01 = pair(v, sv), v23 = pair(v + 2 * sv, sv);
        const __m128i step_u = _mm_set1_epi64x(static_cast<int64_t>(4 * su));
        const __m128i step_v = _mm_set1_epi64x(static_cast<int64_t>(4 * sv));
        const __m128i rows = _mm_set1_epi64x(0x3F80);
        for (; n >= 4; n -= 4, out += 4) {
            const __m128i t01 = _mm_or_si128(_mm_srli_epi64(u01, 57), _mm_and_si128(_mm_srli_epi64(v01, 50), rows));
            const __m128i t23 = _mm_or_si128(_mm_srli_epi64(u23, 57), _mm_and_si128(_mm_srli_epi64(v23, 50), rows));
            out[0] = texel_at(_mm_extract_epi16(t01, 0));
            out[1] = texel_at(_mm_extract_epi16(t01, 4));
            out[2] = texel_at(_mm_extract_epi16(t23, 0));
            out[3] = texel_at(_mm_extract_epi16(t23, 4));
            u01 = _mm_add_epi64(u01, step_u);
            u23 = _mm_add_epi64(u23, step_u);
            v01 = _mm_add_epi64(v01, step_v);
            v23 = _mm_add_epi64(v23, step_v);
        }
        u = static_cast<uint64_t>(_mm_cvtsi128_si64(u01));
        v = static_cast<uint64_t>(_mm_cvtsi128_si64(v01));
    }
#else
    for (; n >= 4; n -= 4, out += 4, u += 4 * su, v += 4 * sv) {
        out[0] = texel(u, v);
        out[1] = texel(u + su, v + sv);
        out[2] = texel(u + 2 * su, v + 2 * sv);
        out[3] = texel(u + 3 * su, v + 3 * sv);
    }
#endif
    for (; n > 0; --n, ++out, u += su, v += sv) *out = texel(u, v);
}

}  // namespace

void draw_wall_column(const WallColumn& w) {
    if (w.transparent) {
        uint8_t* out = w.out;
        uint32_t v = static_cast<uint32_t>(w.v);
        const uint32_t step = static_cast<uint32_t>(w.step);
        for (int64_t n = w.rows; n > 0; --n, out += w.row_width, v += step)
            if (uint8_t t = w.texels[(v >> 9) & 0x3F80]) *out = w.shade[t];
        return;
    }
    if (w.shade_row == 0) wall_column_loop<false>(w);
    else wall_column_loop<true>(w);
}

void draw_flat_row(const FlatRow& f) {
    if (f.shade_row == 0) flat_row_loop<false>(f);
    else flat_row_loop<true>(f);
}

void (*wall_column_drawer)(const WallColumn&) = draw_wall_column;
void (*flat_row_drawer)(const FlatRow&) = draw_flat_row;

WallColumn wall_column(const WallFace& face, int32_t column, int32_t first, int32_t rows, int64_t t, int64_t z) {
    const uint32_t u = static_cast<uint32_t>((scaled(t, face.scale) >> 16) + face.column_offset) & 127;
    const int32_t shade_row = light_row(z >> 16, face.light);
    // Texture row in 16.16 at the first row, and per row.
    const int64_t step = scaled(z / face.half_width, face.scale);
    const int64_t v = scaled(floor_div((2 * int64_t{first} + 1) * z, 2 * face.half_width) - face.top, face.scale) +
                      (face.row_offset << 16);
    return WallColumn{face.pixels + int64_t{first} * face.row_width + column,
                      face.row_width,
                      rows,
                      face.texture + u,
                      v,
                      step,
                      face.shade + shade_row * 256,
                      shade_row,
                      face.transparent};
}

int32_t light_term_of(uint32_t light) {
    int32_t l = light == 255 ? -1000 : 255 - static_cast<int32_t>(light);
    return (l - 64) >> 4;
}

int32_t wall_slide_of(uint32_t room_type, int32_t ceiling, int32_t floor) {
    int32_t base = (floor - ceiling) * 128;
    switch (room_type) {
        case ROOM_DOOR:
        case ROOM_SLIDE_X1: return base;
        case ROOM_SLIDE_HALF: return base >> 1;
        case ROOM_SLIDE_QUARTER: return base >> 2;
        case ROOM_SLIDE_X2: return base * 2;
        default: return 0;
    }
}

uint32_t texture_address(uint8_t texture_byte) {
    if (texture_byte == TEXTURE_NONE || render_texture_count == 0) return 0;
    uint32_t number = texture_byte & 0x7F;
    // Numbers past the set (70 and above, or past a shorter set's end) draw
    // its first texture.
    if (number >= TEXTURE_SET_MAX || number >= render_texture_count) number = 0;
    return render_texture_block + number * TEXTURE_BYTES;
}

void set_segment_column_range(int32_t window) {
    const int32_t hw = current_view.half_width;
    const uint32_t count = level_header.point_count;
    int32_t left = -hw, right = hw;
    uint32_t l = window_left(window), r = window_right(window);
    const LevelPoint* p = points();
    if (l < count && p[l].view_depth >= 5) left = static_cast<int32_t>(std::clamp<int64_t>(floor_div(int64_t{p[l].view_x} * hw, p[l].view_depth), -hw, hw));
    if (r < count && p[r].view_depth >= 5) right = static_cast<int32_t>(std::clamp<int64_t>(ceil_div(int64_t{p[r].view_x} * hw, p[r].view_depth), -hw, hw));
    segment_column_left = left;
    segment_column_right = right;
}

WallTexture setup_wall_texture(const LevelSide& side, bool along_a_to_b, bool upper) {
    WallTexture w;
    w.texture = upper ? side.upper_texture : side.main_texture;
    w.offset = upper ? side.upper_offset : side.main_offset;
    w.scale = upper ? (side.scale_flags >> 2) & 3 : side.scale_flags & 3;
    w.angle = (side.angle + (along_a_to_b ? HALF_TURN : 0)) & ANGLE_MASK;
    return w;
}

void draw_wall_span(int32_t top, int32_t bottom, uint32_t first, uint32_t second, WallTexture texture) {
    if (top == bottom) return;
    if (top > bottom) {
        std::swap(top, bottom);
        std::swap(first, second);
        texture.angle = (texture.angle + HALF_TURN) & ANGLE_MASK;
    }
    const LevelPoint* p = points();
    texture_map_polygon(p[first], p[second], top - camera_level(), bottom - camera_level(), texture);
}

void draw_solid_walls(uint32_t s) {
    Segment seg = segment(s);
    uint32_t heights = two_storey(seg) ? linked_of(seg.sector) : seg.sector;
    const LevelSector& sec = sector(heights);
    for (uint32_t e = 0; e < seg.edges; ++e) {
        if (seg.side[e] == EDGE_NO_SIDE) continue;
        if (!(seg.neighbour[e] & EDGE_NO_NEIGHBOUR) && !(seg.side[e] & SIDE_DRAWN_SOLID)) continue;
        const LevelSide& side = render_level::side(seg.side[e] & SIDE_INDEX_MASK);
        WallTexture w = edge_texture(side, seg.corner[e], seg.corner[e + 1], false);
        w.offset -= wall_slide;
        draw_wall_span(sec.ceiling_height, sec.floor_height, seg.corner[e], seg.corner[e + 1], w);
    }
}

void draw_portal_walls(uint32_t s) {
    Segment seg = segment(s);
    const int32_t own_light = segment_light_term;
    const int32_t pos = visible_position[s];
    for (uint32_t e = 0; e < seg.edges; ++e) {
        uint16_t t = seg.neighbour[e];
        if (!has_neighbour(t) || seg.side[e] == EDGE_NO_SIDE || (seg.side[e] & SIDE_DRAWN_SOLID)) continue;
        int32_t tpos = visible_position[t];
        if (tpos < 0 || pos < 0 || segment_rank[tpos] <= segment_rank[pos]) continue;
        Segment other = segment(t);
        if (other.sector == seg.sector) continue;
        const LevelSide& side = render_level::side(seg.side[e]);
        const uint32_t a = seg.corner[e], b = seg.corner[e + 1];

        uint32_t own_heights = seg.sector;
        segment_light_term = own_light;
        if (two_storey(seg)) {
            const LevelSector& slab = sector(seg.sector);
            // Given bottom-up, so that it faces the nearer neighbour whose
            // side it is seen from (top-down it would face into this
            // segment, where the camera never is when it is drawn).
            draw_wall_span(slab.ceiling_height, slab.floor_height, a, b, edge_texture(side, a, b, false));
            own_heights = linked_of(seg.sector);
        }
        const LevelSector& mine = sector(own_heights);
        const LevelSector& theirs = sector(two_storey(other) ? linked_of(other.sector) : other.sector);
        segment_light_term = light_term_of(theirs.light);
        if (mine.ceiling_height != theirs.ceiling_height) {
            WallTexture w = edge_texture(side, a, b, true);
            w.offset += wall_slide;
            draw_wall_span(mine.ceiling_height, theirs.ceiling_height, a, b, w);
        }
        WallTexture w = edge_texture(side, a, b, false);
        w.offset += wall_slide;
        draw_wall_span(theirs.floor_height, mine.floor_height, a, b, w);
    }
    segment_light_term = own_light;
}

void draw_segment_floor(uint32_t s, int pass) {
    Segment seg = segment(s);
    auto draw_floor_part = [&](uint32_t index, bool slab) {
        const LevelSector& sec = sector(index);
        if (!slab && sec.ceiling_height == sec.floor_height) return;
        texture_map_polygon(seg, sec.floor_height - camera_level(), static_cast<uint8_t>(sec.floor_texture), sec.floor_u,
                 sec.floor_v, KIND_FLOOR);
    };
    if (!two_storey(seg)) {
        draw_floor_part(seg.sector, false);
        return;
    }
    if (pass != 1) draw_floor_part(linked_of(seg.sector), false);
    if (pass != 2) draw_floor_part(seg.sector, true);
}

void draw_segment_ceiling(uint32_t s, int pass) {
    Segment seg = segment(s);
    auto draw_ceiling_part = [&](uint32_t index, bool slab) {
        LevelSector& sec = sector(index);
        if (!slab && sec.ceiling_height == sec.floor_height) return;
        int32_t height = sec.ceiling_height - camera_level();
        if (height >= 0) return;
        sec.ceiling_u = static_cast<uint8_t>(sec.ceiling_u + sec.ceiling_u_step);
        sec.ceiling_v = static_cast<uint8_t>(sec.ceiling_v + sec.ceiling_v_step);
        texture_map_polygon(seg, height, static_cast<uint8_t>(sec.ceiling_texture), sec.ceiling_u & 127, sec.ceiling_v & 127,
                 KIND_CEILING);
    };
    if (!two_storey(seg)) {
        draw_ceiling_part(seg.sector, false);
        return;
    }
    if (pass != 1) draw_ceiling_part(linked_of(seg.sector), false);
    if (pass != 2) draw_ceiling_part(seg.sector, true);
}
