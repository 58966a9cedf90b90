/*
 * Checks that check_level_image accepts well-formed level images and refuses damaged ones with the
 * matching LevelCheck code. small_level describes a two-room level, and testdata::level_file
 * serialises it and fills a LevelLayout with the offset of every table and record. Each Corruption
 * case copies that good image, damages bytes found through the layout or at fixed header offsets,
 * and expects one specific code. The demo level files go through the same check, as does an image
 * carrying the bytes the game rewrites while a level runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "testdata/demo_maps.h"
#include "testdata/level.h"
#include "world/interior/level/level_map.h"
#include "support/demo_file_sets.h"

namespace {

// Writes the low 16 bits of v little-endian at offset at; vector::at throws std::out_of_range
// rather than growing the buffer, so a bad offset fails the test.
void set16(std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
    b.at(at) = static_cast<uint8_t>(v);
    b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
// Little-endian 32-bit write as two halves: set32(b, 0, 4097) stores the bytes 01 10 00 00.
void set32(std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
    set16(b, at, v);
    set16(b, at + 2, v >> 16);
}

// Two rooms joined by a portal, a child sector, a monster, one event with one
// action.
testdata::LevelDesc small_level() {
    // Cells '0' and '1' become the two rooms; dot cells belong to no room.
    testdata::GridLevel grid;
    grid.rows = {"....", ".01.", "...."};
    std::vector<testdata::LevelSectorDesc> sectors(2);
    sectors[0].children = {1};
    testdata::LevelDesc level = testdata::grid_level(grid, sectors);
    // Player and monster both start from the centre of grid cell (1, 1), which is room 0; the
    // monster is placed 10 units further along y.
    auto [x, y] = testdata::grid_cell_centre(grid, 1, 1);
    level.start_x = x;
    level.start_y = y;
    level.start_camera = 68;
    testdata::LevelMonsterDesc m;
    m.x = x;
    m.y = y + 10;
    m.kind = 3;
    level.monsters.push_back(m);
    // One event, whose list holds only action 0.
    level.events = {{0}};
    level.sides[2].event = 0x40;  // the portal from room 0 into room 1 fires event 0 once
    // Action 0 is opcode 5 on sector 1, the sector-side texture action that level_scripts_test
    // applies to every face of a sector's walls.
    level.actions = {testdata::level_action(5, {testdata::w16(1), testdata::d32(0x0302), testdata::d32(0)})};
    return level;
}

// One damaged image: what labels a failure, damage edits a copy of the good image through its
// layout, and expected is the only code the check may return.
struct Corruption {
    const char* what;
    LevelCheck expected;
    std::function<void(std::vector<uint8_t>&, const testdata::LevelLayout&)> damage;
};

}  // namespace

// Both the synthetic level and every demo level file must return LEVEL_OK; the path is streamed so
// a failing demo level is named.
TEST(LevelCheck, WellFormedLevelsPass) {
    auto bytes = testdata::level_file(small_level());
    EXPECT_EQ(check_level_image(bytes.data(), static_cast<uint32_t>(bytes.size())), LEVEL_OK);
    for (const auto& [path, file] : drune_test::demo_level_files())
        EXPECT_EQ(check_level_image(file.data(), static_cast<uint32_t>(file.size())), LEVEL_OK) << path;
}

TEST(LevelCheck, WhatTheGameWritesIntoALiveLevelPasses) {
    // Saved games keep the level as it ran: monster chain heads are set.
    testdata::LevelLayout layout;
    auto bytes = testdata::level_file(small_level(), &layout);
    // Byte 1 of every segment record is set to 0xFF and the image must still pass, so the check
    // cannot demand a fixed value there.
    for (uint32_t segment : layout.segments) bytes[segment + 1] = 0xFF;
    EXPECT_EQ(check_level_image(bytes.data(), static_cast<uint32_t>(bytes.size())), LEVEL_OK);
}

TEST(LevelCheck, EveryMalformedImageIsRefused) {
    using L = testdata::LevelLayout;
    using B = std::vector<uint8_t>;
    const uint32_t seg = 0;  // segment 0: 4 edges, edges from +14
    // Header words are addressed directly: offsets 0 to 24 hold the counts of points, sides,
    // segments, sectors, monsters, events and actions, and offsets from 28 to 60 hold table
    // offsets such as the event table at 28 and the start record at 60.
    const Corruption corruptions[] = {
        {"larger than the level buffer", LEVEL_BAD_SIZE, [](B& b, const L&) { b.resize(250001); }},
        {"shorter than header and start", LEVEL_BAD_SIZE, [](B& b, const L&) { b.resize(71); }},
        {"4097 points", LEVEL_BAD_COUNT, [](B& b, const L&) { set32(b, 0, 4097); }},
        {"32768 sides", LEVEL_BAD_COUNT, [](B& b, const L&) { set32(b, 4, 32768); }},
        {"2049 segments", LEVEL_BAD_COUNT, [](B& b, const L&) { set32(b, 8, 2049); }},
        {"no segment", LEVEL_BAD_COUNT, [](B& b, const L&) { set32(b, 8, 0); }},
        {"513 sectors", LEVEL_BAD_COUNT, [](B& b, const L&) { set32(b, 12, 513); }},
        {"257 monsters", LEVEL_BAD_COUNT, [](B& b, const L&) { set32(b, 16, 257); }},
        {"65 events", LEVEL_BAD_COUNT, [](B& b, const L&) { set32(b, 20, 65); }},
        {"129 actions", LEVEL_BAD_COUNT, [](B& b, const L&) { set32(b, 24, 129); }},
        {"event table outside", LEVEL_BAD_BLOCK, [](B& b, const L&) { set32(b, 28, 0xFFFFFFFE); }},
        {"monster table runs past the end", LEVEL_BAD_BLOCK,
         [](B& b, const L&) { set32(b, 36, static_cast<uint32_t>(b.size()) - 2); }},
        {"side array runs past the end", LEVEL_BAD_BLOCK,
         [](B& b, const L&) { set32(b, 44, static_cast<uint32_t>(b.size()) - 8); }},
        {"point array outside", LEVEL_BAD_BLOCK, [](B& b, const L&) { set32(b, 48, 0x80000000u); }},
        {"start record outside", LEVEL_BAD_BLOCK, [](B& b, const L&) { set32(b, 60, static_cast<uint32_t>(b.size()) - 4); }},
        {"event outside", LEVEL_BAD_EVENT, [](B& b, const L& l) { set32(b, l.event_table, 0x7FFFFFFF); }},
        {"event not terminated", LEVEL_BAD_EVENT,
         [](B& b, const L& l) { set32(b, l.event_table, static_cast<uint32_t>(b.size()) - 3); }},
        {"event names a missing action", LEVEL_BAD_EVENT, [](B& b, const L& l) { b[l.events[0]] = 1; }},
        {"action outside", LEVEL_BAD_ACTION,
         [](B& b, const L& l) { set32(b, l.action_table, static_cast<uint32_t>(b.size()) - 1); }},
        {"action opcode 31", LEVEL_BAD_ACTION, [](B& b, const L& l) { set16(b, l.actions[0], 31); }},
        {"monster record runs past the end", LEVEL_BAD_MONSTER,
         [](B& b, const L& l) { set32(b, l.monster_table, static_cast<uint32_t>(b.size()) - 95); }},
        {"sector record outside", LEVEL_BAD_SECTOR, [](B& b, const L& l) { set32(b, l.sector_table, 0xFFFFFFF0u); }},
        {"child sector out of range", LEVEL_BAD_SECTOR, [](B& b, const L& l) { set16(b, l.sectors[0] + 0x36, 2); }},
        {"side list runs off the end", LEVEL_BAD_SECTOR, [](B& b, const L& l) { set16(b, l.sectors[0], 0xFFFE); }},
        {"sector names a missing side", LEVEL_BAD_SECTOR,
         [](B& b, const L& l) { set16(b, l.sectors[1] + 0x36 + 2, 8); }},
        {"room type beyond the device rooms", LEVEL_BAD_SECTOR, [](B& b, const L& l) { set16(b, l.sectors[1] + 0x28, 88); }},
        {"portal fires a missing event", LEVEL_BAD_EVENT, [](B& b, const L& l) { b[l.side_array + 16 * 2 + 14] = 1; }},
        {"slab links a missing sector", LEVEL_BAD_SECTOR, [](B& b, const L& l) {
             set16(b, l.sectors[1] + 0x2a, 200);  // ceiling below the floor: a slab
             // Sector 1's link field now names sector 2, which a two-sector level lacks.
             set16(b, l.sectors[1] + 0x34, 2);
         }},
        {"side names a missing point", LEVEL_BAD_SIDE, [](B& b, const L& l) { set16(b, l.side_array + 16 * 7 + 2, 6); }},
        {"segment of two edges", LEVEL_BAD_SEGMENT, [=](B& b, const L& l) { b[l.segments[seg]] = 2; }},
        {"segment names a missing sector", LEVEL_BAD_SEGMENT, [=](B& b, const L& l) { set16(b, l.segments[seg] + 2, 2); }},
        {"corner names a missing point", LEVEL_BAD_SEGMENT, [=](B& b, const L& l) { set16(b, l.segments[seg] + 6, 6); }},
        {"polygon not closed", LEVEL_BAD_SEGMENT, [=](B& b, const L& l) { set16(b, l.segments[seg] + 12, 1); }},
        {"neighbour out of range", LEVEL_BAD_SEGMENT, [=](B& b, const L& l) { set16(b, l.segments[seg] + 14, 2); }},
        {"edge names a missing side", LEVEL_BAD_SEGMENT, [=](B& b, const L& l) { set16(b, l.segments[seg] + 16, 0x8008); }},
        {"segment table disagrees with the records", LEVEL_BAD_SEGMENT,
         [](B& b, const L& l) { set32(b, l.segment_table + 4, l.segments[0]); }},
        {"two-storey segment over a sector whose link is missing", LEVEL_BAD_SEGMENT, [=](B& b, const L& l) {
             // The top bit of the edge-count byte marks segment 0 as two-storey, so the link of
             // its sector, set to 9 on the next line, must name a real sector.
             b[l.segments[seg]] |= 0x80;
             set16(b, l.sectors[0] + 0x34, 9);
         }},
        {"monster record over the segment table", LEVEL_OVERLAP,
         [](B& b, const L& l) { set32(b, l.monster_table, l.segment_table); }},
        {"two tables sharing bytes", LEVEL_OVERLAP, [](B& b, const L& l) { set32(b, 36, l.sector_table); }},
        {"side list inside a monster", LEVEL_OVERLAP, [](B& b, const L& l) {
             // Point the list at the monster's x, which holds a valid list.
             set16(b, l.sectors[1], l.monsters[0] - l.sectors[1]);
             // The sector's first word is an offset from its own record, so the list now starts at
             // the monster's x; read as 16-bit words that holds 1 then 0xFFFF, a well-formed list,
             // leaving only the overlap to be refused.
             set32(b, l.monsters[0], 0xFFFF0001u);
         }},
    };
    // One layout serves every case, because each case damages a fresh copy of the same bytes.
    testdata::LevelLayout layout;
    const auto good = testdata::level_file(small_level(), &layout);
    // ASSERT stops the test if the undamaged image fails, since every case's expected code assumes
    // it passes.
    ASSERT_EQ(check_level_image(good.data(), static_cast<uint32_t>(good.size())), LEVEL_OK);
    for (const Corruption& c : corruptions) {
        // Copying good per case keeps the damage of one case out of the next.
        auto bytes = good;
        c.damage(bytes, layout);
        // On a mismatch the message gives the case label and level_check_text for the code
        // actually returned.
        EXPECT_EQ(check_level_image(bytes.data(), static_cast<uint32_t>(bytes.size())), c.expected)
            << c.what << ": " << level_check_text(check_level_image(bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
}
