/*
 * Tests where the game state lies in emulated memory and what it holds at start. Its linear
 * address is inside program data above the extended base, and it stays the same when the machine
 * is rebooted and the pool initialised in the same order. Each new machine starts from fresh
 * initial contents rather than from the previous machine's values. Words and bytes at fixed
 * offsets are checked against their start values. Space object references map indices 0 to 511 to
 * 196-byte records starting at offset 0x2F68.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/campaign/game_state.h"
#include "world/interior/level/level_map.h"
#include "world_fixture.h"

using drune_test::WorldTest;

namespace {

// Reads a T at a byte offset from the state's linear address through memcpy, so unaligned offsets
// are read without alignment or aliasing trouble.
template <class T>
T field(uint32_t offset) {
    T v;
    std::memcpy(&v, pc::lin(game_state_address() + offset, sizeof v), sizeof v);
    return v;
}

}  // namespace

TEST_F(WorldTest, GameStateLivesInProgramDataAtAStableAddress) {
    uint32_t first = game_state_address();
    EXPECT_EQ(game_state_address(), first);
    EXPECT_GE(first, pc::kExtendedBase);
    EXPECT_LE(first + sizeof(GameState), pc::machine().memory.program_data_end());
    boot(pc::MemoryConfig{});
    pool_init();  // the same steps in the same order
    EXPECT_EQ(game_state_address(), first) << "the same layout on every run";
}

TEST_F(WorldTest, EachMachineHasItsOwnGameState) {
    game_state().health = 12345;
    EXPECT_EQ(&game_state(), pc::at<GameState>(game_state_address()));
    boot(pc::MemoryConfig{});
    EXPECT_EQ(&game_state(), pc::at<GameState>(game_state_address())) << "the new machine's memory";
    // Health set on the old machine does not carry over to the new one.
    EXPECT_NE(game_state().health, 12345) << "a new machine starts from the initial contents";
}

TEST_F(WorldTest, GameStateStartsWithItsInitialContents) {
    struct Expect32 {
        uint32_t offset;
        int32_t value;
    };
    // Offsets are in bytes from the start of the state, and each value is read as a signed 32-bit
    // word.
    const Expect32 words[] = {
        {0x000, 0},    {0x010, 0},    {0x020, -1},   {0x048, 0},  {0x050, 38},   {0x050 + 4 * 39, 94},
        {0x050 + 4 * 40, -2}, {0x110, 0}, {0x124, 250}, {0x128, 0}, {0x12C, 300}, {0x130, 0},
        {0x134, 750},  {0x138, 13},   {0x14C, -1},   {0x14C + 44, -1}, {0x17C, -1}, {0x1AC, -1},
        {0x238, -1},   {0x23C, 101},  {0x240, 1},    {0x244, 500}, {0x24C, 0},  {0x250, 60},
        {0x260, -1},   {0x264, 94},   {0x268, 94},   {0x26C, 1},  {0x27C, 0},   {0x280, -1},
        {0x2EC, 0},    {0x388, 0},    {0x2F60, -1},  {0x2F64, 0}, {0x1BF74, -1}, {0x1BF7C, -1},
        {0x1BF80, -1232}, {0x1BF84, 574}, {0x1BF88, 4}, {0x1BF8C, 0}, {0x1BF80 + 16 * 31 + 12, 19},
        {0x1C180, 0},  {0x1C18C, 19}, {0x1C1A4, -1}, {0x1C1A4 + 4 * 24, -1},
    };
    for (const auto& w : words) EXPECT_EQ(field<int32_t>(w.offset), w.value) << std::hex << "+0x" << w.offset;
    const std::pair<uint32_t, uint8_t> bytes[] = {{0x024, 0}, {0x025, 0}, {0x026, 1}, {0x027, 0}, {0x047, 0},
                                                  {0x0F4, 1}, {0x0F5, 0}, {0x121, 0x80}, {0x122, 0}, {0x123, 0}};
    for (auto [offset, value] : bytes) EXPECT_EQ(field<uint8_t>(offset), value) << std::hex << "+0x" << offset;
    // The texture set of the start-up path.
    EXPECT_STREQ(reinterpret_cast<const char*>(pc::lin(field<uint32_t>(0x13C), 18)), "TEXAS\\TEMPTEX.TEX");
    // Abilities 0, 1, 5, 6, 7 owned; 13 in the left hand, 4 in the right.
    EXPECT_EQ(field<int32_t>(0x2F4), 5);
    // The bytes read low first are 0, 1, 5 and 6, the first four of the five owned abilities
    // counted at 0x2F4.
    EXPECT_EQ(field<uint32_t>(0x2F8), 0x06050100u);
    EXPECT_EQ(field<uint32_t>(0x318), 0xFFFFFF0Du);
    EXPECT_EQ(field<uint32_t>(0x31C), 0xFFFFFF04u);
    // One flag byte per ability from 0x320: 7, which is owned, is 1, and 4 is 0.
    EXPECT_EQ(field<uint8_t>(0x320 + 7), 1);
    EXPECT_EQ(field<uint8_t>(0x320 + 4), 0);
}

TEST_F(WorldTest, SpaceObjectReferencesNameRecordsOfTheArray) {
    uint32_t base = game_state_address() + 0x2F68;
    EXPECT_EQ(space_objects_address(), base);
    EXPECT_EQ(space_object_ref(0), base);
    // A reference is base + 196 × index for 0 to 511; index 512 gives 0.
    EXPECT_EQ(space_object_ref(511), base + 196 * 511);
    EXPECT_EQ(space_object_ref(512), 0u);
    EXPECT_EQ(space_object_index(base + 196 * 5), 5);
    // space_object_index returns -1 for an address inside a record, past the array, or 0. Only a
    // record's start maps back, so base + 980 gives 5.
    EXPECT_EQ(space_object_index(base + 196 * 5 + 4), -1);
    EXPECT_EQ(space_object_index(base + 196 * 512), -1);
    EXPECT_EQ(space_object_index(0), -1);
}
