#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "monster_fixture.h"
#include "platform/lif_sprite.h"
#include "testdata/images.h"
#include "world/interior/render/monster_sprites.h"
#include "world/interior/render/sprite_draw_lists.h"

namespace drune_test {
namespace {

using testdata::GridLevel;
using testdata::Picture;

// A sprite whose every pixel tells its frame (colour 20 + frame) or, with
// `by_row`, its row (colour 20 + row).
std::vector<uint8_t> tell_tale_sprite(int width, int height, int frames, bool by_row = false) {
    std::vector<Picture> pictures;
    for (int f = 0; f < frames; ++f) {
        Picture p;
        p.width = width;
        p.height = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) p.pixels.push_back(20 + (by_row ? y : f));
        pictures.push_back(p);
    }
    return testdata::lif_sprite(width, height, pictures);
}

class MonsterSpritesTest : public MonsterTest {
protected:
    // One room, the player at its middle looking along +y, a creature of kind
    // 8 (scale 0x3400) `depth` units ahead.
    void one_creature(int32_t depth, int32_t heading = 0, int32_t view_x = 0) {
        testdata::LevelDesc level = testdata::grid_level(GridLevel{{"000", "000", "000", "000", "000"}}, {{}});
        level.monsters = {creature(8, 192 + view_x, 64 + depth, heading)};
        load(level, 192, 64);
        game_state().player_heading = 0;
        view_moved = -1;
        begin_render();
    }
    // Drawn unshaded: a light term that takes every row to 0.
    void draw(uint32_t index = 0) { draw_monster_sprite(index, -20, -320, 319); }
    int centre_colour() { return pixel(0, -10); }
};

TEST_F(MonsterSpritesTest, ARecordNearerThanFiveUnitsIsNotDrawnNorSeen) {
    hold(CREATURE_SPRITE_SLOT + 8, tell_tale_sprite(16, 32, 160));
    one_creature(4);
    draw();
    EXPECT_EQ(int64_t{monster(0).seen} & 0x80, 0);
    EXPECT_EQ(centre_colour(), 0xEE);
    one_creature(200);
    draw();
    EXPECT_EQ(int64_t{monster(0).seen} & 0x80, 0x80);
}

TEST_F(MonsterSpritesTest, TheFrameShowsTheSideTheCreatureTurnsToThePlayer) {
    hold(CREATURE_SPRITE_SLOT + 8, tell_tale_sprite(16, 32, 160));
    struct Case {
        int32_t heading;
        int32_t state, frame;
        int expected_frame;
    };
    // The player looks along +y at it: heading 0 turns its back (view 0),
    // 8192 its face (view 4). Stand starts at 88, walk at 0, dying at 80.
    const Case cases[] = {{0, STATE_STAND, 0, 88},        {8192, STATE_STAND, 0, 88 + 4},
                          {4096, STATE_STAND, 0, 88 + 2}, {12288, STATE_STAND, 0, 88 + 6},
                          {1023, STATE_STAND, 0, 88},     {1024, STATE_STAND, 0, 88 + 1},
                          {8192, STATE_WALK, 3, 4 * 8 + 3}, {8192, STATE_DYING, 5, 80 + 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.state);
        one_creature(300, c.heading);
        monster(0).state = c.state;
        monster(0).frame = c.frame;
        clear(0xEE);
        draw();
        EXPECT_EQ(centre_colour(), 20 + c.expected_frame);
    }
}

TEST_F(MonsterSpritesTest, TheProjectionStandsTheAnchorRowOnTheGroundPoint) {
    hold(CREATURE_SPRITE_SLOT + 8, tell_tale_sprite(16, 128, 160));
    one_creature(320);
    draw();
    const Monster& m = monster(0);
    // 128 rows x 320 x 0x3400 / 320 >> 14 = 104 rows; the anchor is row 102.
    const int32_t H = 104, ground = (128 - 68) * 320 / 320 + 200;
    EXPECT_EQ(int64_t{m.screen_box[3]}, ground);
    EXPECT_EQ(int64_t{m.screen_box[1]}, ground - 102 * H / 128);
    EXPECT_EQ(int64_t{m.screen_box[2]} - m.screen_box[0], 16 * 320 * 0x3400 / 320 >> 14);
}

TEST_F(MonsterSpritesTest, RowsAboveTheViewAreSkippedBySourceRows) {
    hold(CREATURE_SPRITE_SLOT + 8, tell_tale_sprite(8, 200, 160, true));
    one_creature(40);  // near, its ground at the horizon: it reaches far above the view
    Monster& m = monster(0);
    m.height = game_state().player_height;
    draw();
    const int64_t H = (int64_t{200} * 320 * 0x3400 / 40) >> 14;
    const int64_t top = m.screen_box[1];
    ASSERT_LT(top, 0);
    const int64_t step = (int64_t{199} << 16) / H;
    for (int row : {0, 1, 57, 199}) {
        int64_t source = ((row - top) * step) >> 16;
        if (source >= 200) break;
        EXPECT_EQ(*pc::lin(back_buffer + uint32_t(row * 640 + 320)), 20 + source) << row;
    }
}

TEST_F(MonsterSpritesTest, TheLightMovesOneRowAFrameTowardItsSector) {
    hold(CREATURE_SPRITE_SLOT + 8, tell_tale_sprite(16, 32, 160));
    one_creature(300);
    Monster& m = monster(0);
    m.kind = 8;
    m.light = 2;
    for (int expected : {3, 4, 5}) {
        draw_monster_sprite(0, 10, -320, 319);  // target min(12, 3) + 10 = 13
        EXPECT_EQ(int64_t{m.light}, expected);
    }
    // Kinds 0..3 and objects keep row 0 while the stored light still moves.
    clear(0xEE);
    m.kind = 2;
    draw_monster_sprite(0, 10, -320, 319);
    EXPECT_EQ(int64_t{m.light}, 6);
}

TEST_F(MonsterSpritesTest, KeysAreDrawnOnlyInPlanetBases) {
    hold(OBJECT_SPRITE_SLOT, testdata::object_sprite_bank());
    one_creature(200);
    Monster& m = monster(0);
    m.kind = 0x83;
    for (int32_t kind : {13, 0, 14}) {
        game_state().level_kind = kind;
        clear(0xEE);
        m.seen = 0;
        draw();
        EXPECT_EQ((m.seen & 0x80) != 0, kind == 14) << kind;
    }
    game_state().level_kind = 0;
}

TEST_F(MonsterSpritesTest, AMissingOrDamagedSpriteDrawsNothing) {
    one_creature(200);
    draw();  // no file in the slot
    EXPECT_EQ(int64_t{monster(0).seen}, 0);
    std::vector<uint8_t> bytes = tell_tale_sprite(16, 32, 160);
    bytes.resize(bytes.size() / 2);  // the later frames' rows leave the block
    hold(CREATURE_SPRITE_SLOT + 8, bytes);
    monster(0).state = STATE_DYING;
    monster(0).frame = 7;
    draw();
    EXPECT_EQ(centre_colour(), 0xEE);
}

// The view from a room through a doorway into the room behind it: a creature
// standing half behind the door frame shows only through the doorway.
TEST_F(MonsterSpritesTest, ACreatureHalfBehindADoorFrameShowsOnlyThroughTheDoorway) {
    textures(testdata::texture_set(4, [](int t, int, int) { return uint8_t(0x40 + t); }));
    hold_demo_sprites(8);
    // Sector 1: a camera in sector 0 would see every segment whole.
    GridLevel grid{{"111", ".1.", "111"}};
    testdata::LevelDesc level = testdata::grid_level(grid, {{}, {}});
    level.monsters = {creature(8, 110, 64, 8192)};
    load(level, 192, 320);
    Monster& m = monster(0);
    auto render = [&] {
        clear(0xEE);
        frame(192, 320, 68, 8192);
        return picture();
    };
    pc::Picture with = render();
    int32_t box_right = m.screen_box[2];
    m.x = MONSTER_FREE;
    pc::Picture without = render();
    std::set<int> columns;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            if (with.pixels[size_t(y * 640 + x)] != without.pixels[size_t(y * 640 + x)]) columns.insert(x - 320);
    ASSERT_FALSE(columns.empty());
    // Looking along -y, the creature stands right of the doorway's middle. The
    // door cell's far corners lie at depth 192, 64 units aside: columns -106
    // and 106. It shows up to the frame and no further.
    EXPECT_LE(*columns.rbegin(), 107);
    EXPECT_GE(*columns.rbegin(), 100);
    EXPECT_GT(box_right, 115);
}

TEST_F(MonsterSpritesTest, ACreatureInTheNearerRoomCoversTheWallBehindIt) {
    textures(testdata::texture_set(4, [](int t, int, int) { return uint8_t(0x40 + t); }));
    hold(CREATURE_SPRITE_SLOT + 8, tell_tale_sprite(16, 128, 160));
    one_creature(200);
    clear(0xEE);
    frame(192, 64, 68, 0);
    EXPECT_EQ(pixel(0, 0), shade(monster(0).light & 15)[20 + 88]);  // its back, drawn over the far wall
}

TEST_F(MonsterSpritesTest, FullDrawListsLeaveTheFarthestSpritesOut) {
    hold(CREATURE_SPRITE_SLOT + 8, tell_tale_sprite(16, 32, 160));
    testdata::LevelDesc level = testdata::grid_level(GridLevel{{"0", "0", "0", "0", "0", "0", "0", "0"}}, {{}});
    for (int i = 0; i < 120; ++i) level.monsters.push_back(creature(8, 20 + (i % 11) * 8, 200 + i * 6, 0));
    load(level, 64, 64);
    sprites_skipped = 0;
    clear(0xEE);
    frame(64, 64, 68, 0);
    EXPECT_GT(sprites_skipped, 0u);
    EXPECT_LE(sprites_skipped, 120u);
    // The nearest one was drawn.
    EXPECT_NE(int64_t{monster(0).seen} & 0x80, 0);
}

// A slab across the middle of a room: a record standing on it is drawn
// between the slab's surfaces, one below it is hidden by the slab when the
// camera looks from above.
TEST_F(MonsterSpritesTest, ASpriteInATwoStoreySegmentShowsOnItsStoreyOnly) {
    textures(testdata::texture_set(4, [](int t, int, int) { return uint8_t(0x40 + t); }));
    hold(CREATURE_SPRITE_SLOT + 8, tell_tale_sprite(16, 128, 160));
    // Sector 2 is the slab (top 64, underside 96) whose linked sector 3 holds
    // the upper ceiling (-200) and the lower floor (192).
    GridLevel grid{{"111", "121", "111"}};
    std::vector<testdata::LevelSectorDesc> sectors(4);
    sectors[1].ceiling = -200;
    sectors[1].floor = 64;
    sectors[2].ceiling = 96;
    sectors[2].floor = 64;
    sectors[2].linked = 3;
    sectors[3].ceiling = -200;
    sectors[3].floor = 192;
    testdata::LevelDesc level = testdata::grid_level(grid, sectors);
    for (auto& seg : level.segments) seg.two_storey = seg.sector == 2;
    level.monsters = {creature(8, 192, 192, 0, 64), creature(8, 192, 200, 0, 192)};  // on the slab, under it
    load(level, 192, 40, 64);
    for (int upper = 1; upper >= 0; --upper) {
        monster(0).x = upper ? 192 : MONSTER_FREE;
        monster(1).x = upper ? MONSTER_FREE : 192;
        monster(0).seen = monster(1).seen = 0;
        clear(0xEE);
        frame(192, 40, 4, 0);  // above the slab, looking along +y
        std::set<int> colours;
        for (int r = -200; r < 200; ++r) colours.insert(pixel(0, r));
        EXPECT_EQ(colours.count(shade(monster(upper ? 0 : 1).light & 15)[20 + 88]) > 0, upper == 1) << upper;
    }
}

class SpriteFileChecks : public MachineTest {};

TEST_F(SpriteFileChecks, DamagedSpritesAreRefusedWithAReason) {
    std::vector<uint8_t> good = tell_tale_sprite(8, 4, 3);
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool refused;
    };
    const Case cases[] = {
        {"sound", [](std::vector<uint8_t>&) {}, false},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }, true},
        {"no frames", [](std::vector<uint8_t>& b) { b[8] = 0; }, true},
        {"zero width", [](std::vector<uint8_t>& b) { b[0] = 0; }, true},
        {"huge height", [](std::vector<uint8_t>& b) { b[6] = 0x10; }, true},
        {"frame table past the end", [](std::vector<uint8_t>& b) { b[8] = 200; }, true},
        {"frame offset outside", [](std::vector<uint8_t>& b) { b[15] = 0x7F; }, true},
        {"row length 0", [](std::vector<uint8_t>& b) { b[24] = 0; }, true},
        {"run past its row", [](std::vector<uint8_t>& b) { b[24] = 2; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        uint32_t at = pc::program_data(uint32_t(bytes.size()) + 16);
        std::memcpy(pc::lin(at, uint32_t(bytes.size())), bytes.data(), bytes.size());
        const char* why = lif_sprite_check(at, uint32_t(bytes.size()));
        EXPECT_EQ(why != nullptr, c.refused) << (why ? why : "");
    }
}

// A row scaled pixel by pixel: each column finds the code that covers its
// source column, walking the codes forward; the first code that runs past
// the row ends it.
void plain_sprite_row(const SpriteRow& r) {
    const uint8_t* next = r.row + 1;
    const uint8_t* end_of_row = r.row + r.row[0];
    int64_t at = 0, end = 0;
    const uint8_t* literal = nullptr;
    uint8_t value = 0;
    bool opaque = false;
    for (int64_t x = r.first; x <= r.last; ++x) {
        const int64_t u = ((x - r.left) * r.step) >> 16;
        while (u >= end) {
            if (next >= end_of_row) return;
            const uint8_t c = *next++;
            at = end;
            literal = nullptr;
            if (c < 0x80) {
                if (next >= end_of_row) return;
                value = *next++;
                opaque = c != 0;
                end = at + (c == 0 ? value : c + 1);
            } else {
                const int64_t n = 256 - c;
                if (end_of_row - next < n) return;
                literal = next;
                next += n;
                end = at + n;
                opaque = true;
            }
        }
        if (!opaque) continue;
        const uint8_t pixel = literal ? literal[u - at] : value;
        r.out[x] = r.shade ? r.shade[pixel] : pixel;
    }
}

// The span-by-span drawer against the plain one: random rows (runs, literals,
// skips of any length, rows cut short), scales from far below to far above
// one, columns clipped on either side, shaded and not.
TEST(SpriteRows, DrawAsThePlainPerPixelLoopDoes) {
    std::mt19937 random(7);
    auto below = [&random](int n) { return int(random() % unsigned(n)); };
    std::vector<uint8_t> shade(256);
    for (int i = 0; i < 256; ++i) shade[size_t(i)] = uint8_t(255 - i);
    int drawn = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        std::vector<uint8_t> row{0};
        int codes = 1 + below(12);
        for (int i = 0; i < codes && row.size() < 240; ++i) {
            switch (below(3)) {
            case 0: row.insert(row.end(), {0, uint8_t(below(4) == 0 ? 0 : below(40))}); break;
            case 1: row.insert(row.end(), {uint8_t(1 + below(127)), uint8_t(1 + below(255))}); break;
            default: {
                int n = 1 + below(10);
                row.push_back(uint8_t(256 - n));
                for (int k = 0; k < n; ++k) row.push_back(uint8_t(1 + below(255)));
            }
            }
        }
        if (below(8) == 0) row.resize(1 + size_t(below(int(row.size()))));  // its last code runs past it
        row[0] = uint8_t(row.size());
        SpriteRow r{};
        r.row = row.data();
        r.left = below(40) - 20;
        r.first = r.left + below(30);
        r.last = r.first + below(120) - 10;
        r.step = below(10) == 0 ? 0 : below(4 << 16);
        r.shade = below(2) ? shade.data() : nullptr;
        std::vector<uint8_t> plain(300, 0xEE), spans(300, 0xEE);
        r.out = plain.data() + 100;
        plain_sprite_row(r);
        r.out = spans.data() + 100;
        draw_sprite_row(r);
        ASSERT_EQ(spans, plain) << "trial " << trial;
        drawn += plain != std::vector<uint8_t>(300, 0xEE);
    }
    EXPECT_GT(drawn, 10000);
}

}  // namespace
}  // namespace drune_test
