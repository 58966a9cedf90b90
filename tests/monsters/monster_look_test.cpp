// Pictures of the demo's creatures and objects in the view, left in the build
// tree to be looked at: creatures walking toward the player, striking and
// dying, objects on the floor at several distances, a creature half behind a
// door frame.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "monster_fixture.h"
#include "pc/host/host.h"
#include "support/picture_golden.h"
#include "testdata/demo_maps.h"
#include "testdata/texture.h"
#include "world/interior/render/render_level.h"
#include "world/interior/render/view_spans.h"
#include "support/demo_file_sets.h"

namespace drune_test {
namespace {

using testdata::GridLevel;
using testdata::LevelMonsterDesc;

// Draws the demo's creatures and objects in a plain hall, writes each picture as a PNG, compares
// it with its golden picture and requires every record to appear in it.
class MonsterLookTest : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        for (const auto& [path, bytes] : drune_test::demo_texture_files())
            if (path == "TEXAS\\TEMPTEX.TEX") textures(bytes);
        hold(OBJECT_SPRITE_SLOT, testdata::object_sprite_bank());
        // The object bank and every creature sprite file are held up front, so any kind a test
        // places has its sprites.
        for (int f = 0; f < CREATURE_SPRITE_FILE_COUNT; ++f) hold(CREATURE_SPRITE_SLOT + f, testdata::creature_sprite(f));
    }
    // A hall of 5 x 8 cells (sector 1), the player in the middle of its first
    // row looking along +y.
    void hall(std::vector<LevelMonsterDesc> monsters) {
        GridLevel grid{{"11111", "11111", "11111", "11111", "11111", "11111", "11111", "11111"}};
        // Grid cells marked 1 take sector 1, whose floor of 128 matches load's default floor.
        std::vector<testdata::LevelSectorDesc> sectors(2);
        sectors[1].ceiling = -64;
        sectors[1].floor = 128;
        sectors[1].light = 230;
        testdata::LevelDesc level = testdata::grid_level(grid, sectors);
        level.monsters = std::move(monsters);
        // The player stands at x 320, the middle of five 128-unit columns, and at y 64, the middle
        // of the first row.
        load(level, 320, 64);
    }
    void look(const std::string& name) {
        clear(0xEE);
        // Uses eye height 68 and heading 0, looking along +y, and 0xEE is left wherever nothing
        // was drawn.
        frame(320, 64, 68, 0);
        EXPECT_TRUE(pc::write_png(std::string(DRUNE_TEST_OUTPUT_DIR "/monsters-") + name + ".png", picture()));
        expect_picture_golden("monsters", name, picture());
        // Bit 0x80 of seen marks a record whose sprite was drawn.
        for (uint32_t i = 0; i < level_header.monster_count; ++i)
            EXPECT_NE(monster(i).seen & 0x80, 0) << name << ": record " << i << " is not in the picture";
    }
};

TEST_F(MonsterLookTest, CreaturesWalkingTowardThePlayer) {
    std::vector<LevelMonsterDesc> monsters;
    // Ten even kinds from 0 to 18 are spread over the hall, each at heading 8192 so that it faces
    // the player.
    for (int i = 0; i < 10; ++i) monsters.push_back(creature(i * 2 % 20, 90 + 50 * i, 300 + 60 * (i % 5), 8192));
    hall(monsters);
    for (uint32_t i = 0; i < 10; ++i) {
        monster(i).state = STATE_WALK;
        monster(i).frame = int32_t(i % 8);
    }
    look("walking");
}

TEST_F(MonsterLookTest, CreaturesStrikingFiringAndDying) {
    std::vector<LevelMonsterDesc> monsters;
    for (int i = 0; i < 8; ++i) monsters.push_back(creature(i < 4 ? 11 : 0, 60 + 70 * i, 360, 8192));
    hall(monsters);
    const int32_t states[8][2] = {{STATE_MELEE, 0}, {STATE_MELEE, 1}, {STATE_FIRE, 0}, {STATE_PAIN, 0},
                                  {STATE_DYING, 2}, {STATE_DYING, 5}, {STATE_DYING, 7}, {STATE_DEAD, 0}};
    for (uint32_t i = 0; i < 8; ++i) {
        monster(i).state = states[i][0];
        monster(i).frame = states[i][1];
    }
    look("striking-dying");
}

TEST_F(MonsterLookTest, TheEightSidesOfACreature) {
    std::vector<LevelMonsterDesc> monsters;
    // Headings step by 2048, an eighth of a turn, so the records show eight different sides.
    for (int i = 0; i < 8; ++i) monsters.push_back(creature(8, 80 + 68 * i, 300, i * 2048));
    hall(monsters);
    look("facings");
}

TEST_F(MonsterLookTest, ObjectsOnTheFloorAtSeveralDistances) {
    game_state().level_kind = 14;  // keys show in planet bases
    std::vector<LevelMonsterDesc> monsters;
    const int32_t kinds[] = {0x80, 0x81, 0x83, 0xA0, 0xA3, 0xA6, 0xA9, 0xAA, 0xB0, 0xBB, 0xC0, 0xC7};
    for (int i = 0; i < 12; ++i) {
        LevelMonsterDesc m = creature(kinds[i], 150 + 30 * i, 180 + 40 * i);
        m.speed = 0;
        monsters.push_back(m);
    }
    hall(monsters);
    game_state().nova_parts = 0;
    // The kinds are written into the records again after loading, so the picture draws exactly
    // these kinds.
    for (uint32_t i = 0; i < 12; ++i) monster(i).kind = kinds[i];
    look("objects");
    game_state().level_kind = 0;
}

TEST_F(MonsterLookTest, ACreatureHalfBehindADoorFrame) {
    // A wall row whose only open cell is its middle one forms the door frame between the two
    // rooms.
    GridLevel grid{{"111", ".1.", "111"}};
    std::vector<testdata::LevelSectorDesc> sectors(2);
    sectors[1].ceiling = -64;
    sectors[1].floor = 128;
    testdata::LevelDesc level = testdata::grid_level(grid, sectors);
    // The creature stands in the far room at x 110, just beside the door cell's span of 128 to
    // 256, and the view looks at it along -y from the near room.
    level.monsters = {creature(12, 110, 64, 8192)};
    load(level, 192, 320);
    clear(0xEE);
    frame(192, 320, 68, 8192);
    EXPECT_TRUE(pc::write_png(DRUNE_TEST_OUTPUT_DIR "/monsters-door-frame.png", picture()));
    expect_picture_golden("monsters", "door-frame", picture());
    EXPECT_NE(monster(0).seen & 0x80, 0);
}

// Creatures seen past pillars, steps and lintels from many places: the frame
// that leaves out the pixels nearer walls and flats cover again is the frame
// of every span drawn whole, sprites included.
TEST_F(MonsterLookTest, LeavingOutCoveredPixelsKeepsThePicturesWithCreatures) {
    // Dots are solid cells. Sector 2 forms a cross with a higher floor (96) and a lower ceiling
    // (-16), which gives steps and lintels around the pillars.
    GridLevel grid{{"11111", "1.2.1", "12221", "1.2.1", "11111"}};
    std::vector<testdata::LevelSectorDesc> sectors(3);
    sectors[1].ceiling = -64;
    sectors[1].floor = 128;
    sectors[1].light = 230;
    sectors[2].ceiling = -16;
    sectors[2].floor = 96;
    sectors[2].light = 150;
    testdata::LevelDesc level = testdata::grid_level(grid, sectors);
    for (int i = 0; i < 12; ++i) {
        // Multiplying by 7 modulo 25 scatters the twelve tries over distinct cells, and those not
        // in sector 1 are skipped.
        const int cell = (i * 7) % 25;
        if (grid.rows[size_t(cell / 5)][size_t(cell % 5)] != '1') continue;
        level.monsters.push_back(creature(i * 3 % 20, 128 * (cell % 5) + 40 + 4 * i, 128 * (cell / 5) + 70, i * 1365));
    }
    load(level, 64, 64);
    // Keeps the level buffer as loaded, because drawing changes records such as their seen bits
    // and light, and both draws of a pose must start alike.
    const std::vector<uint8_t> state(pc::lin(level_buffer, LEVEL_BUFFER_SIZE),
                                     pc::lin(level_buffer, LEVEL_BUFFER_SIZE) + LEVEL_BUFFER_SIZE);
    auto draw = [&](int32_t x, int32_t y, int32_t eye, int32_t heading, bool trim) {
        std::memcpy(pc::lin(level_buffer, LEVEL_BUFFER_SIZE), state.data(), LEVEL_BUFFER_SIZE);
        trim_covered_spans = trim;
        clear(0xEE);
        frame(x, y, eye, heading);
        trim_covered_spans = true;
        const uint8_t* b = pc::lin(back_buffer, 640 * 400);
        return std::vector<uint8_t>(b, b + 640 * 400);
    };
    std::mt19937 rng(31);
    int poses = 0, with_creatures = 0;
    while (poses < 60) {
        // A point anywhere on the 640 x 640 map is drawn, and one that locate_segment places in no
        // segment is picked again.
        const int32_t x = int32_t(rng() % 640), y = int32_t(rng() % 640);
        const int32_t s = locate_segment(x, y, -1);
        if (s < 0) continue;
        const int32_t floor = render_level::sector(render_level::segment(uint32_t(s)).sector).floor_height;
        // The eye sits 30 to 69 units above the floor, since smaller values are higher, and the
        // heading is any 14-bit angle.
        const int32_t eye = floor - 30 - int32_t(rng() % 40), heading = int32_t(rng() & 0x3FFF);
        std::vector<uint8_t> trimmed = draw(x, y, eye, heading, true);
        bool seen = false;
        // Seen bits are read after the trimmed draw, before the untrimmed draw restores the buffer
        // and draws again.
        for (uint32_t i = 0; i < level_header.monster_count; ++i) seen = seen || (monster(i).seen & 0x80) != 0;
        ASSERT_EQ(trimmed, draw(x, y, eye, heading, false))
            << "at " << x << "," << y << " eye " << eye << " heading " << heading;
        ++poses;
        with_creatures += seen;
    }
    // At least half of the poses must show a creature, so the comparison covers sprites and not
    // only walls.
    EXPECT_GE(with_creatures, 30);
}

}  // namespace
}  // namespace drune_test
