#include "world/interior/render/view_spans.h"

#include <algorithm>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "world/interior/render/monster_sprites.h"
#include "world/interior/render/view_mode.h"

bool trim_covered_spans = true;

namespace {

struct SpriteCall {
    uint32_t index;
    int32_t light_term;
    int32_t first_column;
    int32_t last_column;
};
// A wall column: its wall's face and where the column meets the wall.
struct WallCall {
    uint32_t face;
    int64_t t, z;
};

// One recorded span; `at`, `from` and `to` are in view coordinates (columns
// from the view's left edge, rows from its top): a wall column's column and
// rows, a flat row's row and columns, inclusive. `first` and `last` are the
// part left to draw.
struct Span {
    enum Kind : uint8_t { kWall, kFlat, kSprite } kind;
    int32_t at, from, to;
    int32_t first, last;
    union {
        WallCall wall;
        FlatRow flat;
        SpriteCall sprite;
    };
};

bool recording = false;
int32_t half_width = 0;
int32_t rows_above = 0;
int32_t view_rows = 0;
// The recorded spans are the first `span_count` of the `span_room` in the
// store, which only grows.
std::vector<Span> spans;
size_t span_count = 0, span_room = 0;
std::vector<WallFace> faces;
// Where each segment's spans begin.
std::vector<size_t> segment_starts;
// The face of the wall whose columns come now.
WallFace current_face;
uint32_t current_face_index = 0;

[[gnu::noinline]] void grow_spans() {
    spans.resize(std::max<size_t>(1024, 2 * spans.size()));
    span_room = spans.size();
}

inline Span& new_span(Span::Kind kind) {
    if (span_count == span_room) [[unlikely]]
        grow_spans();
    Span& s = spans[span_count++];
    s.kind = kind;
    return s;
}

// Per column, the rows [open_top, open_bottom) that no later opaque span is
// known to write: the rows above and below are written again nearer.
constexpr int32_t kMaxColumns = 640;
int16_t open_top[kMaxColumns];
int16_t open_bottom[kMaxColumns];

// The pixels from k on, of a column or row stepping by `step` per pixel.
int64_t advanced(int64_t value, int64_t k, int64_t step) {
    return static_cast<int64_t>(static_cast<uint64_t>(value) + static_cast<uint64_t>(k) * static_cast<uint64_t>(step));
}

void trim_wall(Span& s) {
    const int32_t c = s.at;
    s.first = std::max<int32_t>(s.from, open_top[c]);
    s.last = std::min<int32_t>(s.to, open_bottom[c] - 1);
}

// The eight columns from c whose row `row` is open: two bits of the mask a
// column, set when it is open.
#ifdef __SSE2__
int open_mask(int32_t c, __m128i row) {
    const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(open_top + c));
    const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(open_bottom + c));
    return _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpgt_epi16(top, row), _mm_cmpgt_epi16(bottom, row)));
}
#endif

void trim_flat(Span& s) {
    const int32_t r = s.at;
    auto open = [r](int32_t c) { return open_top[c] <= r && r < open_bottom[c]; };
    int32_t first = s.from, last = s.to;
#ifdef __SSE2__
    const __m128i row = _mm_set1_epi16(static_cast<int16_t>(r));
    while (first + 8 <= last + 1) {
        if (const int mask = open_mask(first, row)) {
            first += __builtin_ctz(static_cast<unsigned>(mask)) / 2;
            break;
        }
        first += 8;
    }
    while (last - 8 >= first - 1) {
        if (const int mask = open_mask(last - 7, row)) {
            last -= (__builtin_clz(static_cast<unsigned>(mask)) - 16) / 2;
            break;
        }
        last -= 8;
    }
#endif
    while (first <= last && !open(first)) ++first;
    while (last > first && !open(last)) --last;
    s.first = first;
    s.last = last;
}

// A column's covered rows grow by an opaque span over rows a..b that touches
// them.
void cover_column(int32_t c, int32_t a, int32_t b) {
    if (a <= open_top[c]) open_top[c] = static_cast<int16_t>(std::max<int32_t>(open_top[c], b + 1));
    if (b >= open_bottom[c] - 1) open_bottom[c] = static_cast<int16_t>(std::min<int32_t>(open_bottom[c], a));
}
// A flat row r covers a column's row r when that is the column's first open
// row (`open_top`) or its last (`open_bottom`, one past it): the row is
// added to the covered rows of every column of the span where it touches
// them. Eight columns a round with SSE2.
void cover_row(int16_t* edge, int32_t from, int32_t to, int32_t r, int16_t grow) {
    int32_t c = from;
#ifdef __SSE2__
    const __m128i row = _mm_set1_epi16(static_cast<int16_t>(r)), step = _mm_set1_epi16(grow);
    auto cover8 = [&](int32_t at) {
        auto* p = reinterpret_cast<__m128i*>(edge + at);
        const __m128i v = _mm_loadu_si128(p);
        _mm_storeu_si128(p, _mm_add_epi16(v, _mm_and_si128(_mm_cmpeq_epi16(v, row), step)));
    };
    if (to - from + 1 >= 8) {
        for (; c + 8 <= to + 1; c += 8) cover8(c);
        // The last columns again from eight before the end: a column already
        // grown no longer holds the row at its edge, so it stays as it is.
        if (c <= to) cover8(to - 7);
        return;
    }
#endif
    for (; c <= to; ++c) edge[c] = static_cast<int16_t>(edge[c] + (edge[c] == r ? grow : 0));
}

// Near to far, a segment at a time: its spans lose the pixels that nearer
// segments' opaque spans write, then its own opaque spans join those. Any
// order of joining gives pixels written after every farther span, so it is
// chosen to let the covered rows grow outward in: the rows of its flats from
// the top down and from the bottom up, then its walls.
void trim_spans() {
    const int32_t columns = 2 * half_width;
    std::fill(open_top, open_top + columns, int16_t{0});
    std::fill(open_bottom, open_bottom + columns, static_cast<int16_t>(view_rows));
    size_t end = span_count;
    for (size_t g = segment_starts.size() + 1; g-- > 0; end = g > 0 ? segment_starts[g - 1] : 0) {
        const size_t begin = g > 0 ? segment_starts[g - 1] : 0;
        bool ceilings = false, floors = false, walls = false;
        for (size_t i = begin; i < end; ++i) {
            Span& s = spans[i];
            if (s.kind == Span::kWall) {
                trim_wall(s);
                walls = true;
            } else if (s.kind == Span::kFlat) {
                trim_flat(s);
                (s.at < rows_above ? ceilings : floors) = true;
            }
        }
        for (size_t i = begin; ceilings && i < end; ++i)
            if (const Span& s = spans[i]; s.kind == Span::kFlat && s.at < rows_above)
                cover_row(open_top, s.from, s.to, s.at, 1);
        for (size_t i = end; floors && i > begin; --i)
            if (const Span& s = spans[i - 1]; s.kind == Span::kFlat && s.at >= rows_above)
                cover_row(open_bottom, s.from, s.to, s.at + 1, -1);
        for (size_t i = begin; walls && i < end; ++i)
            if (spans[i].kind == Span::kWall && !faces[spans[i].wall.face].transparent)
                cover_column(spans[i].at, spans[i].from, spans[i].to);
    }
}

}  // namespace

void begin_view_spans() {
    span_count = 0;
    faces.clear();
    segment_starts.clear();
    half_width = current_view.half_width;
    rows_above = current_view.rows_above;
    view_rows = current_view.rows_above + current_view.rows_below;
    recording = true;
}

void begin_view_segment() {
    if (recording) segment_starts.push_back(span_count);
}

void finish_view_spans() {
    recording = false;
    if (trim_covered_spans && 2 * half_width <= kMaxColumns) trim_spans();
    for (size_t i = 0; i < span_count; ++i) {
        const Span& s = spans[i];
        const int64_t k = s.first - s.from;  // the pixels left out before the first drawn
        switch (s.kind) {
        case Span::kWall:
            if (s.first <= s.last) {
                WallColumn w = wall_column(faces[s.wall.face], s.at - half_width, s.from - rows_above,
                                           s.to - s.from + 1, s.wall.t, s.wall.z);
                w.out += k * w.row_width;
                w.v = advanced(w.v, k, w.step);
                w.rows = s.last - s.first + 1;
                wall_column_drawer(w);
            }
            break;
        case Span::kFlat:
            if (s.first <= s.last) {
                FlatRow f = s.flat;
                f.out += k;
                f.u = advanced(f.u, k, f.step_u);
                f.v = advanced(f.v, k, f.step_v);
                f.count = s.last - s.first + 1;
                flat_row_drawer(f);
            }
            break;
        case Span::kSprite:
            draw_monster_sprite(s.sprite.index, s.sprite.light_term, s.sprite.first_column, s.sprite.last_column);
            break;
        }
    }
    span_count = 0;
    faces.clear();
}

void put_wall_face(const WallFace& face) {
    if (recording) {
        current_face_index = static_cast<uint32_t>(faces.size());
        faces.push_back(face);
    } else {
        current_face = face;
    }
}

namespace {
[[gnu::noinline]] void draw_wall_column_now(int32_t column, int32_t first_row, int32_t rows, int64_t t, int64_t z) {
    wall_column_drawer(wall_column(current_face, column, first_row, rows, t, z));
}
}  // namespace

void put_wall_column(int32_t column, int32_t first_row, int32_t rows, int64_t t, int64_t z) {
    if (!recording) return draw_wall_column_now(column, first_row, rows, t, z);
    Span& s = new_span(Span::kWall);
    s.at = column + half_width;
    s.first = s.from = first_row + rows_above;
    s.last = s.to = s.from + rows - 1;
    s.wall = {current_face_index, t, z};
}

void put_flat_row(int32_t row, int32_t first_column, const FlatRow& span) {
    if (!recording) return flat_row_drawer(span);
    Span& s = new_span(Span::kFlat);
    s.at = row + rows_above;
    s.first = s.from = first_column + half_width;
    s.last = s.to = s.from + static_cast<int32_t>(span.count) - 1;
    s.flat = span;
}

void put_monster_sprite(uint32_t index, int32_t light_term, int32_t first_column, int32_t last_column) {
    if (!recording) return draw_monster_sprite(index, light_term, first_column, last_column);
    Span& s = new_span(Span::kSprite);
    s.sprite = {index, light_term, first_column, last_column};
}
