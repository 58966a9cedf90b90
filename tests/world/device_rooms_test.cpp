/*
 * Tests how room types map to device slots and kinds, and how the floors of block and gauge rooms
 * follow the current slots' level bits relative to the floor of the sector each links to.
 * DeviceRoomsTest builds six rooms in a row: a plain room at 128, the booster device room's block,
 * gauge and plain room, a plain room at 90, and device room 10's block linked to it.
 */
#include <gtest/gtest.h>

#include "deck_fixture.h"

namespace drune_test {
namespace {

constexpr int kBoosterRoom = 2;  // device room 2 shows slot 3

class DeviceRoomsTest : public DeckTest {
protected:
    void SetUp() override {
        DeckTest::SetUp();
        load_rooms({room(0, 0, 128), room(device_room_type(kBoosterRoom, DEVICE_BLOCK), 0, 300),
                    room(device_room_type(kBoosterRoom, LEVEL_GAUGE), 0, 300),
                    room(device_room_type(kBoosterRoom, 2), 0, 150), room(0, 0, 90),
                    room(device_room_type(10, DEVICE_BLOCK), 4, 300)});
    }
};

TEST(DeviceRoomSlots, RoomTypesNameTheirSlotAndKind) {
    // Types 16 to 87 are device rooms while 15 and 88 are not; the group of four gives the slot
    // and the place in it the kind.
    EXPECT_EQ(device_room_slot(16), 0);
    EXPECT_EQ(device_room_slot(16 + 4 * 2 + 1), SLOT_BOOSTER);
    EXPECT_EQ(device_room_slot(16 + 4 * 5), SLOT_DECLOAKER);
    EXPECT_EQ(device_room_slot(87), SLOT_WEAPON_3);
    EXPECT_EQ(device_room_kind(16 + 4 * 5 + 1), LEVEL_GAUGE);
    EXPECT_FALSE(is_device_room(15));
    EXPECT_FALSE(is_device_room(88));
}

TEST_F(DeviceRoomsTest, FloorsFollowTheLevelBitsOfTheSlot) {
    struct Case {
        uint8_t level_bits;
        int16_t block, gauge;
    };
    // The gauge sits 8 below the linked floor per unit of the low four bits, 128 − 8 × 3 = 104 for
    // 0x03 and 0x73, and the block drops to 64 once any level is fitted; 0x70 has no low bits and
    // counts as nothing fitted.
    const Case cases[] = {
        {0x00, 128, 128},                                                    // nothing fitted: both at the linked floor
        {0x01, 64, 120},  {0x03, 64, 104}, {0x08, 64, 64}, {0x73, 64, 104},  // damage steps do not lower them
        {0x83, 64, 104},                                                     // nor does the disabled bit
        {0x70, 128, 128},
    };
    for (const Case& c : cases) {
        game_state().current_device_slots[SLOT_BOOSTER] = {c.level_bits, 5, 100, 0};
        apply_device_rooms();
        EXPECT_EQ(sector(1).floor_height, c.block) << int(c.level_bits);
        EXPECT_EQ(sector(2).floor_height, c.gauge) << int(c.level_bits);
        EXPECT_EQ(sector(3).floor_height, 150) << "a plain room of the device keeps its floor";
    }
    game_state().current_device_slots[SLOT_HULL] = {2, 0, 100, 0};
    apply_device_rooms();
    // Sector 5, device room 10's block, follows the hull slot here, measured from sector 4's floor
    // 90.
    EXPECT_EQ(sector(5).floor_height, 90 - DEVICE_BLOCK_RISE) << "from its own linked sector";
}

TEST_F(DeviceRoomsTest, ARoomLinkedOutsideTheLevelKeepsItsFloor) {
    // Only sectors 0 to 5 exist, so 6 and 0xFFFF both point past the end.
    sector(1).linked_sector = 6;
    sector(2).linked_sector = 0xFFFF;
    game_state().current_device_slots[SLOT_BOOSTER] = {3, 0, 100, 0};
    apply_device_rooms();
    EXPECT_EQ(sector(1).floor_height, 300);
    EXPECT_EQ(sector(2).floor_height, 300);
}

TEST_F(DeviceRoomsTest, LoadingAShipsSlotsSetsTheRoomsAndStoringWritesThemBack) {
    GameState& g = game_state();
    SpaceObject& ship = g.space_objects[3];
    ship.slots[SLOT_BOOSTER] = {4, 9, 80, 2};
    load_device_slots(space_object_ref(3));
    EXPECT_EQ(g.current_device_slots[SLOT_BOOSTER].wear, 9);
    // Level bits 4 put the gauge 8 × 4 = 32 under sector 0's floor 128.
    EXPECT_EQ(sector(2).floor_height, 128 - 32);

    g.current_device_slots[SLOT_BOOSTER] = {0, 0, 0, 0};
    store_device_slots(space_object_ref(3));
    EXPECT_EQ(ship.slots[SLOT_BOOSTER].level_bits, 0);

    hero().slots[SLOT_BOOSTER] = {1, 0, 100, 0};
    load_player_device_slots();
    EXPECT_EQ(g.current_device_slots[SLOT_BOOSTER].level_bits, 1);
    EXPECT_EQ(sector(1).floor_height, 64);
    g.current_device_slots[SLOT_SHIELD] = {6, 0, 100, 0};
    store_player_device_slots();
    EXPECT_EQ(hero().slots[SLOT_SHIELD].level_bits, 6);
}

}  // namespace
}  // namespace drune_test
