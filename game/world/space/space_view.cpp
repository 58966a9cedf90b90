/*
 * Draws the cockpit's 3D view of combat space. build_space_grid fills space_points with 44 grid
 * chord ends and two points per object of the hero's list. grid_to_camera turns them by the yaw
 * and shifts them to the camera. The object and grid passes then project and draw from those
 * points, with the objects drawn far to near in each pass. Each object's points are found by its
 * list position, so the list must not grow between building and drawing. Every rotation call
 * resets the shared view_sin_cos, and rotate_point uses the one set last.
 */
#include "world/space/space_view.h"

#include <algorithm>
#include <cstring>

#include "pc/clib.h"
#include "pc/machine.h"
#include "platform/fixed_point_maths.h"
#include "platform/ilbm_pictures.h"
#include "platform/image_banks.h"
#include "platform/interrupt_record.h"
#include "platform/lif_sprite.h"
#include "platform/primitives.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/space_screens.h"
#include "world/space/combat_simulation.h"
#include "world/texts.h"

std::vector<SpacePoint> space_points;
int32_t space_point_count = 0;
std::vector<ScreenPosition> space_screen_positions;
SpacePoint space_camera = SPACE_CAMERA_START;
int32_t space_focal = SPACE_FOCAL_START;
int32_t space_view_yaw = 0;
uint8_t sprite_and_mask = 0xFF;
uint8_t sprite_or_value = 0;

namespace {

constexpr int32_t kGridRadius = 36000;
constexpr int32_t kGridSpacing = 6000;
constexpr uint8_t kGridColour = 0x26;
constexpr uint8_t kStalkAbove = 0x3F;
constexpr uint8_t kStalkOnOrBelow = 0x4F;
constexpr int32_t kStreakLength = 1000;
constexpr int kDyingMissileEntry = 0;
constexpr int kDrainEntry = 1;
constexpr int32_t kDrainFrames = 20;
constexpr int32_t kDrainStart = 71;
constexpr uint16_t kKeysTurnLeft = 1 << 3;   // Left arrow or A
constexpr uint16_t kKeysTurnRight = 1 << 2;  // Right arrow or D
constexpr uint8_t kScanF2 = 0x3C;
// Far beyond the screen, near enough that the line clipper's products stay small.
constexpr int64_t kScreenLimit = 1 << 20;

// Sine and cosine scaled by 1 << 30; this start value is angle 0.
SinCos view_sin_cos{0, 1 << 30};

ClipRect view_clip() { return {VIEW_LEFT, VIEW_TOP, VIEW_RIGHT, VIEW_BOTTOM}; }

void add_point(int32_t x, int32_t y, int32_t z) { space_points[static_cast<size_t>(space_point_count++)] = {x, y, z}; }

// Gives a point made later the same turn and camera shift that grid_to_camera gives the stored
// points; it also resets view_sin_cos.
SpacePoint to_camera(SpacePoint p) {
    if ((space_view_yaw & ANGLE_MASK) != 0) {
        SpacePoint r = rotate_point_by_angle(space_view_yaw & ANGLE_MASK, p.x, p.z);
        p.x = r.x;
        p.z = r.z;
    }
    return {p.x - space_camera.x, p.y - space_camera.y, p.z - space_camera.z};
}

// The LifSprite of an entry of an offset bank in a resource slot.
bool bank_sprite(int slot, uint32_t entry, LifSprite* sprite) {
    uint32_t bank = 0, size = 0, at = 0, available = 0;
    if (!handle_block(resource_slots[slot], &bank, &size)) return false;
    if (!offset_bank_entry(bank, size, entry, &at, &available)) return false;
    return lif_sprite_open(at, available, sprite);
}

// A frame for which lif_frame_rows gives 0 is skipped; the readable length handed on runs from the
// frame's rows to the end of the sprite's block.
void draw_sprite_frame(const LifSprite& sprite, uint32_t frame, int32_t cx, int32_t cy) {
    uint32_t rows = lif_frame_rows(sprite, frame);
    if (rows == 0) return;
    blit_rle_sprite(rows, sprite.address + sprite.size - rows, static_cast<int32_t>(sprite.width),
                    static_cast<int32_t>(sprite.height), cx, cy);
}

// k counts every list object, placed or not, so it stays the index that build_space_grid laid out.
// Grid points have y 0 and the yaw keeps y, so plane_y is minus the camera's y; an object with a
// larger camera y has positive world y and lies below the plane.
void draw_pass(bool below) {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    int32_t plane_y = space_points[0].y;
    struct Entry {
        SpaceObject* object;
        int k;
        int32_t depth;
    };
    // The whole list takes part: a byte list could not name objects past 254.
    std::vector<Entry> order;
    int k = 0;
    for (SpaceObject* o = hero; o != nullptr; o = next_in_list(*o), ++k) {
        if (!is_placed(*o)) continue;
        const SpacePoint& p = space_points[static_cast<size_t>(GRID_POINTS + 2 * k)];
        if ((p.y > plane_y) == below) order.push_back({o, k, p.z});
    }
    // Far objects come first so nearer ones paint over them; the sort is stable, so equal depths
    // keep list order.
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
    clip_rect = view_clip();
    for (const Entry& e : order) draw_space_object(*e.object, e.k);
}

void draw_segment(const SpacePoint& a, const SpacePoint& b) {
    Projected pa = project_point(a), pb = project_point(b);
    if (pa.visible && pb.visible) draw_line(pa.x, pa.y, pb.x, pb.y);
}

}  // namespace

// Reached only for fading shots. Type A starts at 0xDF and loses one per four ages, reaching 0xD0
// at age 60; the other holds 0x2F to age 20, then falls to 0x20 at age 81.
uint8_t object_tint(const SpaceObject& o) {
    int32_t age = o.age & 0xFF;
    if (o.type == OBJ_FADING_SHOT_A) return static_cast<uint8_t>(0xDF - std::min(age >> 2, 15));
    if (age < 21) return 0x2F;
    return static_cast<uint8_t>(0x2F - std::min((age - 21) >> 2, 15));
}

// While boosting, missiles aside, a turn comes only on frames where frame_counter AND mask is 0:
// every 2nd for the hero and class 0, every 4th for class 1, every 8th for class 2 and the black
// ship, and never for stations. Each turn is then 4 steps.
void update_heading(SpaceObject& o, uint32_t frame_counter) {
    bool boosting = timer_runs(o, SLOT_BOOSTER);
    if (boosting && o.type != OBJ_MISSILE) {
        uint32_t mask;
        if (o.type == OBJ_HERO_SHIP) {
            mask = 1;
        } else if (o.type == OBJ_BLACK_SHIP) {
            mask = 7;
        } else {
            static const uint32_t kMaskByClass[4] = {1, 3, 7, 0};
            if ((o.type & 3) == STATION_CLASS) return;
            mask = kMaskByClass[o.type & 3];
        }
        if ((frame_counter & mask) != 0) return;
    }
    // 64-bit differences: an angle of a wrapped vector would point anywhere
    int64_t dx = int64_t{o.dest_x} - o.pos_x;
    int64_t dz = int64_t{o.dest_z} - o.pos_z;
    // Halving both keeps the direction while bringing them into 32-bit range.
    while (dx > INT32_MAX || dx < INT32_MIN || dz > INT32_MAX || dz < INT32_MIN) {
        dx /= 2;
        dz /= 2;
    }
    // With 14-bit angles, shifting by 8 leaves one of 64 headings, the units of heading.
    int32_t desired = ((angle_to(static_cast<int32_t>(dx), static_cast<int32_t>(dz)) + 32) & ANGLE_MASK) >> 8;
    int32_t heading = o.heading;
    if (heading == desired) return;
    int32_t diff = (desired - heading) & 63;  // 1..63 steps ahead
    int32_t step = boosting ? 4 : 1;
    int32_t turn;
    // Example: heading 10 and desired 42 give diff 32, so the turn goes up through 11.
    if (diff == 32)
        turn = desired > heading ? step : -step;  // the direct way, without passing 0
    else
        turn = diff < 32 ? step : -step;
    o.heading = static_cast<uint8_t>((heading + turn) & 63);
}

// Matches draw_pass's placed filter and the exits draw_space_object takes before update_heading;
// on-screen visibility does not matter, as the turn comes before that check.
bool object_turns_in_view(const SpaceObject& o, const SpaceObject& hero) {
    if (!is_placed(o)) return false;
    if (&o != &hero && timer_runs(o, SLOT_CLOAK)) return false;
    if (o.type == OBJ_FADING_SHOT_A || o.type == OBJ_FADING_SHOT_B) return false;
    return !(o.type == OBJ_MISSILE && o.hull == 0);
}

// Each chord joins (d, h) and (d, -h), with h = isqrt(36000^2 - d^2); d = 6000 gives h = 35496.
// Offsets 0 to 30000 give 11 chords along z, and the second loop gives 11 along x: 44 points,
// paired in order for draw_reference_grid. Each object then adds its position and its foot at y 0.
void build_space_grid() {
    int objects = 0;
    SpaceObject* hero = hero_ship();
    for (SpaceObject* o = hero; o != nullptr; o = next_in_list(*o)) ++objects;
    space_points.resize(static_cast<size_t>(GRID_POINTS + 2 * objects));
    space_screen_positions.assign(static_cast<size_t>(objects), {0, 0, false});
    space_point_count = 0;
    constexpr int32_t kOffsets[6] = {5 * kGridSpacing, 4 * kGridSpacing, 3 * kGridSpacing,
                                     2 * kGridSpacing, kGridSpacing,     0};
    for (int32_t d : kOffsets) {
        auto h =
            static_cast<int32_t>(isqrt64(static_cast<uint64_t>(int64_t{kGridRadius} * kGridRadius - int64_t{d} * d)));
        add_point(d, 0, h);
        add_point(d, 0, -h);
        if (d != 0) {
            add_point(-d, 0, -h);
            add_point(-d, 0, h);
        }
    }
    for (int32_t d : kOffsets) {
        auto h =
            static_cast<int32_t>(isqrt64(static_cast<uint64_t>(int64_t{kGridRadius} * kGridRadius - int64_t{d} * d)));
        add_point(h, 0, d);
        add_point(-h, 0, d);
        if (d != 0) {
            add_point(-h, 0, -d);
            add_point(h, 0, -d);
        }
    }
    for (SpaceObject* o = hero; o != nullptr; o = next_in_list(*o)) {
        add_point(o->pos_x, o->pos_y, o->pos_z);
        add_point(o->pos_x, 0, o->pos_z);
    }
}

// 2.30 fixed point: the 64-bit products are shifted back by 30.
SpacePoint rotate_point(int32_t x, int32_t z) {
    int64_t s = view_sin_cos.sine, c = view_sin_cos.cosine;
    return {static_cast<int32_t>((x * c - z * s) >> 30), 0, static_cast<int32_t>((x * s + z * c) >> 30)};
}

SpacePoint rotate_point_by_angle(int32_t angle, int32_t x, int32_t z) {
    view_sin_cos = sin_cos_of(angle & ANGLE_MASK);
    return rotate_point(x, z);
}

void rotate_grid_points() {
    int32_t yaw = space_view_yaw & ANGLE_MASK;
    if (yaw == 0) return;
    view_sin_cos = sin_cos_of(yaw);
    for (int32_t i = 0; i < space_point_count; ++i) {
        SpacePoint& p = space_points[static_cast<size_t>(i)];
        SpacePoint r = rotate_point(p.x, p.z);
        p.x = r.x;
        p.z = r.z;
    }
}

// Points turn about the world origin before the camera position is subtracted.
void grid_to_camera() {
    rotate_grid_points();
    for (int32_t i = 0; i < space_point_count; ++i) {
        SpacePoint& p = space_points[static_cast<size_t>(i)];
        p = {p.x - space_camera.x, p.y - space_camera.y, p.z - space_camera.z};
    }
}

// Example: the grid centre seen from the starting camera is (0, 65536, 163840), which projects to
// x 230 and y 65536 * 1280 / 163840 - 356 = 156.
Projected project_point(const SpacePoint& p) {
    // Nothing at or behind the camera plane is drawn.
    if (p.z <= 0) return {0, 0, false};
    int64_t x = int64_t{p.x} * space_focal / p.z + VIEW_CENTRE_X;
    int64_t y = int64_t{p.y} * space_focal / p.z + VIEW_OFFSET_Y;
    return {static_cast<int32_t>(std::clamp(x, -kScreenLimit, kScreenLimit)),
            static_cast<int32_t>(std::clamp(y, -kScreenLimit, kScreenLimit)), true};
}

void draw_objects_below_grid() { draw_pass(true); }
void draw_objects_above_grid() { draw_pass(false); }

void draw_reference_grid() {
    clip_rect = view_clip();
    draw_colour = kGridColour;
    for (int i = 0; i < GRID_POINTS; i += 2)
        draw_segment(space_points[static_cast<size_t>(i)], space_points[static_cast<size_t>(i + 1)]);
}

// The screen position is kept whenever the position projects, before any sprite lookup, so a
// missing sprite still leaves it.
void draw_space_object(SpaceObject& o, int k) {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    bool is_hero = &o == hero;
    if (!is_hero && timer_runs(o, SLOT_CLOAK)) return;
    const SpacePoint& position = space_points[static_cast<size_t>(GRID_POINTS + 2 * k)];
    const SpacePoint& foot = space_points[static_cast<size_t>(GRID_POINTS + 2 * k + 1)];
    Projected at = project_point(position);

    if (o.type == OBJ_FADING_SHOT_A || o.type == OBJ_FADING_SHOT_B) {
        // The streak ends at the point step_toward_destination gives 1000 units along; that point
        // needs to_camera because it is not a stored point.
        StepResult end = step_toward_destination(o, kStreakLength);
        Projected far = project_point(to_camera({end.x, end.y, end.z}));
        if (!at.visible || !far.visible) return;
        draw_colour = object_tint(o);
        draw_line(at.x, at.y, far.x, far.y);
        return;
    }
    bool dying_missile = o.type == OBJ_MISSILE && o.hull == 0;
    if (!dying_missile) update_heading(o, frame_counter);
    if (!at.visible) return;
    if (!dying_missile) {
        Projected base = project_point(foot);
        if (base.visible) {
            draw_colour = o.pos_y < 0 ? kStalkAbove : kStalkOnOrBelow;
            draw_line(base.x, base.y, at.x, at.y);
        }
    }
    space_screen_positions[static_cast<size_t>(k)] = {at.x, at.y, true};

    int32_t type = shown_type(o);
    sprite_and_mask = 0xFF;
    sprite_or_value = 0;
    LifSprite sprite;
    if (dying_missile) {
        // Shows frame age of entry 0, held on the last frame once age passes it.
        if (bank_sprite(SLOT_SPACE_SPRITES, kDyingMissileEntry, &sprite) && sprite.frame_count > 0)
            draw_sprite_frame(sprite, std::min<uint32_t>(o.age, sprite.frame_count - 1), at.x, at.y);
        return;
    }
    if (bank_sprite(SLOT_SHIP_SPRITES, static_cast<uint32_t>(type), &sprite)) {
        // The frame is the heading less the yaw in heading units: heading 10 with yaw 512 gives
        // frame 8.
        uint32_t frame = static_cast<uint32_t>(o.heading - ((space_view_yaw & ANGLE_MASK) >> 8)) & 63;
        // Only the hero gets here cloaked; its pixels keep their low nibble under 0x50, and the
        // current target's under 0x30.
        if (timer_runs(o, SLOT_CLOAK)) {
            sprite_and_mask = 0x0F;
            sprite_or_value = 0x50;
        } else if (!is_hero && game_state().target_object == object_ref(o)) {
            sprite_and_mask = 0x0F;
            sprite_or_value = 0x30;
        }
        draw_sprite_frame(sprite, frame, at.x, at.y);
        sprite_and_mask = 0xFF;
        sprite_or_value = 0;
    }
    // Timer 71 gives frame 0 and timer 52 frame 19; other values, a stopped timer included, draw
    // nothing.
    int32_t k_drain = kDrainStart - o.slots[SLOT_DRAIN].timer;
    if (k_drain >= 0 && k_drain < kDrainFrames && bank_sprite(SLOT_SPACE_SPRITES, kDrainEntry, &sprite))
        draw_sprite_frame(sprite, static_cast<uint32_t>(k_drain), at.x, at.y);
}

// Rows above the clip are skipped by the byte length in each row's first byte. A zero or oversized
// length, or a row for which lif_decode_row returns 0, ends the sprite. Only opaque pixels inside
// the clip are written.
void blit_rle_sprite(uint32_t rows, uint32_t available, int32_t width, int32_t height, int32_t cx, int32_t cy) {
    if (width <= 0 || height <= 0) return;
    ClipRect c = clip_rect;
    int32_t left = cx - width / 2, top = cy - height / 2;
    if (left > c.x_max || top > c.y_max || left + width - 1 < c.x_min || top + height - 1 < c.y_min) return;
    std::vector<uint8_t> pixels(static_cast<size_t>(width)), opaque(static_cast<size_t>(width));
    const uint8_t* row = pc::lin(rows, available);
    size_t left_bytes = available;
    for (int32_t r = 0; r < height; ++r) {
        int32_t y = top + r;
        if (y > c.y_max) break;
        if (left_bytes == 0) return;
        if (y < c.y_min) {
            uint32_t length = row[0];
            if (length == 0 || length > left_bytes) return;
            row += length;
            left_bytes -= length;
            continue;
        }
        uint32_t length = lif_decode_row(row, left_bytes, static_cast<uint32_t>(width), pixels.data(), opaque.data());
        if (length == 0) return;
        row += length;
        left_bytes -= length;
        for (int32_t i = 0; i < width; ++i) {
            int32_t x = left + i;
            if (x < c.x_min || x > c.x_max || opaque[static_cast<size_t>(i)] == 0) continue;
            uint8_t* p = pc::lin(back_buffer + static_cast<uint32_t>(y) * SCREEN_WIDTH + static_cast<uint32_t>(x));
            *p = static_cast<uint8_t>((pixels[static_cast<size_t>(i)] & sprite_and_mask) | sprite_or_value);
        }
    }
}

// Both turn keys held cancel out. last_key is cleared first so that one F2 press saves once.
void handle_view_keys() {
    SharedIrqRecord& r = irq_record();
    bool left = (r.key_bits & kKeysTurnLeft) != 0, right = (r.key_bits & kKeysTurnRight) != 0;
    if (left && !right) space_view_yaw += YAW_STEP;
    if (right && !left) space_view_yaw -= YAW_STEP;
    if (r.last_key == kScanF2) {
        r.last_key = 0;
        if (!save_screenshot()) pc::printf("%s\n", SCREENSHOT_FAILED_TEXT);
    }
}

void clear_space_view() {
    for (int32_t y = VIEW_TOP; y <= VIEW_BOTTOM; ++y)
        std::memset(
            pc::lin(back_buffer + static_cast<uint32_t>(y) * SCREEN_WIDTH + VIEW_LEFT, VIEW_RIGHT - VIEW_LEFT + 1), 0,
            VIEW_RIGHT - VIEW_LEFT + 1);
    // Only the maxima are set here.
    clip_rect.x_max = VIEW_RIGHT;
    clip_rect.y_max = VIEW_BOTTOM;
}

void reset_space_view() {
    space_camera = SPACE_CAMERA_START;
    space_view_yaw = 0;
    space_focal = SPACE_FOCAL_START;
}
