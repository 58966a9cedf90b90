/*
 * Draws monster and object sprites into the back buffer. draw_monster_sprite eases a monster's
 * stored light row one step per call toward a target built from depth, map darkness and the
 * caller's term. draw_monster_columns then projects the sprite, records its screen box, picks the
 * frame that faces the player, and walks that frame's length-prefixed rows downward. Each screen
 * row goes to draw_sprite_row, which decodes the row's run-length codes against a 16.16 column
 * step. Pixels are remapped through one 256-byte row of the shade table unless the row is 0.
 */
#include "world/interior/render/monster_sprites.h"

#include <algorithm>
#include <cstring>

#include "pc/machine.h"
#include "platform/fixed_point_maths.h"
#include "platform/image_banks.h"
#include "platform/startup.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/level_map.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/render/view_mode.h"

namespace {

constexpr int32_t BRIGHTEST_ROW_KINDS = 4;  // creature kinds 0..3 ignore the light
constexpr int32_t LIGHT_ROW_LIMIT = 12;

int64_t clamp32(int64_t v) { return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); }

}  // namespace

bool monster_sprite(const Monster& m, LifSprite* sprite) {
    uint32_t address = 0, size = 0;
    // Creature sprites come from a per-kind file slot. Keys draw only on base levels, as object
    // kinds chosen by their low three bits. Other objects come from one offset bank.
    if (is_creature_kind(m.kind)) {
        if (!handle_block(resource_slots[CREATURE_SPRITE_SLOT + creature_sprite_file(m.kind)], &address, &size)) return false;
        return lif_sprite_open(address, size, sprite);
    }
    int32_t kind = m.kind;
    if (monster_is_key(kind)) {
        if (game_state().level_kind != LEVEL_KIND_BASE) return false;
        kind = OBJECT_KIND_FIRST + (kind & 7);
    }
    uint32_t bank = 0, bank_size = 0;
    if (!handle_block(resource_slots[OBJECT_SPRITE_SLOT], &bank, &bank_size)) return false;
    auto entry = static_cast<uint32_t>(OBJECT_KIND_TABLE[object_entry(kind)].sprite);
    return offset_bank_entry(bank, bank_size, entry, &address, &size) && lif_sprite_open(address, size, sprite);
}

void draw_monster_sprite(uint32_t index, int32_t light_term, int32_t first_column, int32_t last_column) {
    Monster& m = *pc::at<Monster>(level_monster(index));
    if (m.view_depth < SPRITE_NEAREST_DEPTH) return;
    // At depth 1000, (1128 >> 7) gives 8, which is under the cap of 12. With darkness 2 and a
    // light_term of 1 the target is 7, and a stored light of 4 becomes 5.
    int64_t target = std::min<int64_t>(LIGHT_ROW_LIMIT, (int64_t{m.view_depth} + 128) >> 7) -
                     game_state().map_darkness + light_term;
    target = std::clamp<int64_t>(target, 0, 15);
    // Only the low nibble moves, one step per call, so light changes spread over several calls;
    // the high nibble is kept.
    int32_t light = m.light & 0x0F;
    if (light < target)
        ++light;
    else if (light > target)
        --light;
    m.light = static_cast<uint8_t>((m.light & 0xF0) | light);
    bool unshaded = !is_creature_kind(m.kind) || m.kind < BRIGHTEST_ROW_KINDS;
    draw_monster_columns(m, unshaded ? 0 : light, first_column, last_column);
}

void draw_monster_columns(Monster& m, int32_t shade_row, int32_t first_column, int32_t last_column) {
    const int64_t d = m.view_depth;
    if (d < SPRITE_NEAREST_DEPTH) return;
    LifSprite sprite;
    if (!monster_sprite(m, &sprite)) return;
    const ViewRecord& v = current_view;
    const GameState& g = game_state();
    const int64_t f = v.half_width;
    const uint64_t s = static_cast<uint32_t>(m.scale);

    // Projection; sizes in 64 bits, so no product of width, factor and scale wraps.
    const int64_t W = static_cast<int64_t>((uint64_t{sprite.width} * f * s / d) >> 14);
    const int64_t H = static_cast<int64_t>((uint64_t{sprite.height} * f * s / d) >> 14);
    if (W == 0 || H == 0) return;
    const int64_t c = int64_t{m.view_x} * f / d;
    // Columns count from the screen centre, so left may be negative. The shift floors the halving
    // of 2c - W.
    const int64_t left = (2 * c - W) >> 1, right = left + W;
    const int64_t ground = (int64_t{m.height} - g.player_height) * f / d + v.horizon_row;
    const int64_t top = ground - int64_t{m.anchor} * H / sprite.height;
    m.screen_box[0] = static_cast<int32_t>(clamp32(left));
    m.screen_box[1] = static_cast<int32_t>(clamp32(top));
    m.screen_box[2] = static_cast<int32_t>(clamp32(right));
    m.screen_box[3] = static_cast<int32_t>(clamp32(ground));
    if (top >= v.height) return;

    // The frame that faces the player.
    const AnimRecord& animation = monster_animation(m);
    int32_t q = std::max(0, direction8_of(m.x - g.player_x, m.y - g.player_y));
    // The angle rounds to the nearest of eight 2048-unit directions. Its difference from the
    // player's direction picks the view, capped so that a one-direction animation always uses view
    // 0.
    int32_t e = ((m.angle + 1024) >> 11) & 7;
    int64_t view_index = std::min((e - q) & 7, std::max(animation.directions - 1, 0));
    int64_t frame = view_index * animation.frame_count + m.frame + animation.first_frame;
    if (frame < 0 || frame >= sprite.frame_count) return;
    uint32_t rows = lif_frame_rows(sprite, static_cast<uint32_t>(frame));
    if (rows == 0) return;
    m.seen |= 0x80;

    const int64_t col_first = std::max({left, int64_t{first_column}, -f});
    const int64_t col_last = std::min({right - 1, int64_t{last_column}, f - 1});
    const int64_t row_first = std::max<int64_t>(top, 0), row_last = std::min<int64_t>(top + H - 1, v.height - 1);
    if (col_first > col_last || row_first > row_last) return;
    // The 16.16 steps map the last screen row and column to no further than the source's last. A
    // height of 64 drawn as 32 rows gives a step of 63/32, so row 31 reads source row 61.
    const int64_t row_step = (int64_t{sprite.height - 1} << 16) / H;
    const int64_t col_step = (int64_t{sprite.width - 1} << 16) / W;

    const uint32_t block_end = sprite.address + sprite.size;
    const uint8_t* source = pc::lin(rows, block_end - rows);
    int64_t source_row = 0;
    uint8_t* buffer = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    const uint8_t* shade = pc::lin(shade_table(), SHADE_TABLE_SIZE) + 256 * shade_row;
    for (int64_t y = row_first; y <= row_last; ++y) {
        // Rows passed over are skipped by their length bytes; the frame's rows
        // were found inside the block.
        int64_t wanted = ((y - top) * row_step) >> 16;
        // Screen rows only increase, so the source pointer only moves forward, hopping from row to
        // row by each row's leading length byte.
        for (; source_row < wanted; ++source_row) source += source[0];
        uint8_t* out = buffer + (int64_t{v.top} + y) * v.row_width + v.left + v.centre_column;
        draw_sprite_row({source, out, left, col_first, col_last, col_step, shade_row == 0 ? nullptr : shade});
    }
}

namespace {

// The row's codes span by span: each code covers source columns [at, end),
// which show at the screen columns whose source column falls in them.
template <bool Shaded>
void draw_row_spans(const SpriteRow& r) {
    const uint8_t* next = r.row + 1;
    const uint8_t* const row_end = r.row + r.row[0];
    // The first column at or past `first` that shows source column u or a later one.
    auto column_of = [&r](int64_t u) -> int64_t {
        if (r.step == 0) return u > 0 ? r.last + 1 : r.first;
        // Rounds up to the smallest x with ((x - left) × step) >> 16 ≥ u. With step 0x20000 and u
        // = 3 this gives left + 2, which reads source column 4.
        return std::max(r.first, r.left + (u * 65536 + r.step - 1) / r.step);
    };
    int64_t at = 0, x = r.first;
    while (x <= r.last) {
        if (next >= row_end) return;
        const uint8_t c = *next++;
        const uint8_t* literal = nullptr;
        uint8_t value = 0;
        int64_t end;
        // A code below 0x80 takes one operand: 0 skips that many source columns, and any other c
        // repeats the operand c + 1 times. A code of 0x80 or above is followed by 256 - c literal
        // pixels.
        if (c < 0x80) {
            if (next >= row_end) return;
            const uint8_t operand = *next++;
            if (c == 0) {  // a skip
                at += operand;
                x = std::max(x, column_of(at));
                continue;
            }
            value = operand;
            end = at + c + 1;
        } else {
            const int64_t n = 256 - c;
            if (row_end - next < n) return;
            literal = next;
            next += n;
            end = at + n;
        }
        const int64_t stop = std::min(r.last + 1, column_of(end));
        if (literal) {
            for (; x < stop; ++x) {
                uint8_t pixel = literal[(((x - r.left) * r.step) >> 16) - at];
                r.out[x] = Shaded ? r.shade[pixel] : pixel;
            }
        } else if (x < stop) {
            std::memset(r.out + x, Shaded ? r.shade[value] : value, size_t(stop - x));
        }
        // A span lying wholly left of x leaves x where it is instead of moving it back.
        x = std::max(x, stop);
        at = end;
    }
}

}  // namespace

void draw_sprite_row(const SpriteRow& row) {
    if (row.shade) draw_row_spans<true>(row);
    else draw_row_spans<false>(row);
}
