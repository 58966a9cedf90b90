/*
 * Drives the found-device dialog and its taking routines on a deck whose booster room has a device
 * block with its floor at 300 and a level gauge beside it. Each test fills the game state's device
 * slots, the hero's slots and the hold. It then either runs item_found_dialog on keys fed through
 * InputFeed, where the count of keys read shows whether a dialog opened, or calls
 * take_found_device and find_free_hold_cell directly. SetUp fixes the send preference and the
 * starting choice, so every test starts from the same dialog state.
 */
#include <gtest/gtest.h>

#include "deck_fixture.h"
#include "support/input_feed.h"
#include "world/screens/item_found_dialog.h"
#include "world/screens/pod_screen.h"
#include "world/texts.h"
#include "pc/host/host.h"

namespace drune_test {
namespace {

// Keyboard scan codes fed to the dialog; 0x1E is used below as a key the dialog does nothing with.
constexpr uint8_t SC_ESC = 0x01, SC_ENTER = 0x1C, SC_SPACE = 0x39, SC_LEFT = 0x4B, SC_RIGHT = 0x4D, SC_DOWN = 0x50;
// Room indices passed to device_room_type; the hull room's device is a standard fitting, which
// stays aboard at level 1.
constexpr int kBoosterRoom = 2, kHullRoom = 10, kReactorRoom = 13;

class ItemDialogTest : public DeckTest {
protected:
    void SetUp() override {
        DeckTest::SetUp();
        // Sector 1 is the booster room's device block with its floor at 300, and sector 2 is its
        // level gauge; converting the booster brings sector 1's floor down to 128.
        load_rooms({room(0, 0, 128), room(device_room_type(kBoosterRoom, DEVICE_BLOCK), 0, 300),
                    room(device_room_type(kBoosterRoom, LEVEL_GAUGE), 0, 300)});
        // Preference 1 and the send choice are the defaults that the send and key tests vary from.
        pod_auto_replace = 1;
        item_dialog_choice = CHOICE_SEND;
    }
    void fill_hold() {
        // Puts a kind in every hold cell, so no cell holds -1 and find_free_hold_cell returns -1.
        for (int32_t& kind : game_state().hold_kinds) kind = SLOT_CLOAK;
    }
    // Runs the dialog of the room with these keys; how many it read.
    size_t run(int room_index, int kind, std::vector<uint8_t> keys) {
        std::vector<FedInput> inputs;
        for (uint8_t k : keys) inputs.push_back(key_input(k));
        InputFeed feed(inputs);
        // The dialog takes an index counted from ROOM_DEVICE_FIRST; a room that offers nothing
        // returns without reading a key, so used() of 0 means no dialog was shown.
        item_found_dialog(device_room_type(room_index, kind) - ROOM_DEVICE_FIRST);
        return feed.used();
    }
};

TEST_F(ItemDialogTest, OnlyDevicesThatCanBeTakenAreOffered) {
    struct Case {
        int room, kind;
        uint8_t level_bits;
        bool offered;
    };
    const Case cases[] = {
        {kHullRoom, DEVICE_BLOCK, 1, false},  // a standard fitting stays
        {kHullRoom, DEVICE_BLOCK, 2, true},
        {kBoosterRoom, DEVICE_BLOCK, 1, true},
        {kBoosterRoom, DEVICE_BLOCK, 0, false},
        {kBoosterRoom, DEVICE_BLOCK, 0x70, false},  // damage steps but no device
        {kBoosterRoom, LEVEL_GAUGE, 3, false},
        {kBoosterRoom, 2, 3, true},  // the device's plain rooms offer it too
        {kBoosterRoom, 3, 3, true},
    };
    for (const Case& c : cases) {
        DeviceSlot& slot = game_state().current_device_slots[DEVICE_ROOM_SLOTS[c.room]];
        // Only level_bits varies between cases, and the slot is reset each time, so a device taken
        // by mistake would show in the check below.
        slot = {c.level_bits, 0, 100, 0};
        // Escape is read only if the dialog opened, so one key used means the device was offered.
        EXPECT_EQ(run(c.room, c.kind, {SC_ESC}), c.offered ? 1u : 0u)
            << c.room << " " << c.kind << " " << int(c.level_bits);
        EXPECT_EQ(slot.level_bits, c.level_bits) << "cancelled: nothing taken";
    }
    std::vector<FedInput> esc = {key_input(SC_ESC)};
    // Indices below 0 or past the device rooms open nothing and read no key.
    for (int32_t outside : {-1, 72, 1000}) {
        InputFeed feed(esc);
        item_found_dialog(outside);
        EXPECT_EQ(feed.used(), 0u) << outside;
    }
}

TEST_F(ItemDialogTest, ConvertingGivesEnergyByEffectiveLevelAndSetting) {
    struct Case {
        uint8_t level_bits;
        uint8_t difficulty;
        int32_t before, after;
    };
    // The gains fit 100 + 30 per level on setting 0 and 75 + 25 per level on setting 1: level 4
    // gives 220 and 175, level 2 gives 160 and 125, and effective level 0 gives 100 and 75. Bit
    // 0x80 of difficulty leaves the setting as it was, and 9990 + 220 stops at 9999.
    const Case cases[] = {
        {0x04, 0, 500, 720},    {0x04, 1, 500, 675},   {0x33, 1, 500, 575},  // three damage steps: effective level 0
        {0x33, 0, 500, 600},    {0x83, 0, 500, 600},                         // disabled
        {0x02, 0x80, 500, 660},                                              // the lock bit leaves the easier setting
        {0x02, 0x81, 500, 625}, {0x08, 0, 9990, 9999},                       // capped
    };
    GameState& g = game_state();
    for (const Case& c : cases) {
        g.current_device_slots[SLOT_BOOSTER] = {c.level_bits, 20, 40, 9};
        g.difficulty = c.difficulty;
        g.energy = c.before;
        ASSERT_TRUE(take_found_device(SLOT_BOOSTER, CHOICE_CONVERT));
        EXPECT_EQ(g.energy, c.after) << int(c.level_bits) << " " << int(c.difficulty);
        // A converted booster leaves its slot empty.
        EXPECT_EQ(g.current_device_slots[SLOT_BOOSTER].level_bits, 0);
        EXPECT_EQ(sector(1).floor_height, 128) << "the block sinks";
    }
    // The reactor is a standard fitting: converting it leaves level 1, keeps the wear of 20, and
    // resets charge to 100 and timer to 0.
    g.current_device_slots[SLOT_REACTOR] = {0x23, 20, 40, 9};
    ASSERT_TRUE(take_found_device(SLOT_REACTOR, CHOICE_CONVERT));
    const DeviceSlot left = g.current_device_slots[SLOT_REACTOR];
    EXPECT_EQ(left.level_bits, 1) << "a level-1 reactor stays";
    EXPECT_EQ(left.wear, 20);
    EXPECT_EQ(left.charge, 100);
    EXPECT_EQ(left.timer, 0);
}

TEST_F(ItemDialogTest, SendingGoesToTheSlotOrTheHoldByPreference) {
    enum Where { SLOT, HOLD, REFUSED };
    struct Case {
        int32_t preference;
        int slot;
        uint8_t hero_level;
        bool hold_full;
        Where where;
    };
    // Preference 1 tries the hero's slot first and falls back to the hold; preference 0 tries the
    // hold first and falls back to the slot. The slot counts as free at hero level 0, and a
    // level-1 reactor or third weapon also gives way, while a level-1 hull does not.
    const Case cases[] = {
        {1, SLOT_BOOSTER, 0, false, SLOT},  {1, SLOT_BOOSTER, 3, false, HOLD}, {1, SLOT_BOOSTER, 3, true, REFUSED},
        {0, SLOT_BOOSTER, 0, false, HOLD},  {0, SLOT_BOOSTER, 0, true, SLOT},  {0, SLOT_BOOSTER, 2, true, REFUSED},
        {1, SLOT_REACTOR, 1, false, SLOT},  // a standard reactor gives way
        {1, SLOT_WEAPON_3, 1, false, SLOT}, {1, SLOT_HULL, 1, false, HOLD},    {1, SLOT_SCANNER, 1, true, REFUSED},
    };
    GameState& g = game_state();
    for (const Case& c : cases) {
        // Each case starts from fresh state, so the hold and hero slots of the last case carry
        // nothing over.
        reset_state();
        pod_auto_replace = c.preference;
        hero().slots[c.slot] = {c.hero_level, 0, 100, 0};
        if (c.hold_full) fill_hold();
        // With cell 11 taken, a device sent to the hold must land in cell 10, not in the default
        // 11.
        g.hold_kinds[11] = SLOT_CLOAK;  // the highest free place is 10
        g.current_device_slots[c.slot] = {0xD5, 33, 60, 7};
        const bool taken = take_found_device(c.slot, CHOICE_SEND);
        EXPECT_EQ(taken, c.where != REFUSED) << c.preference << " " << c.slot;
        if (c.where == REFUSED) {
            EXPECT_EQ(g.current_device_slots[c.slot].level_bits, 0xD5) << "nothing taken";
            continue;
        }
        // Standard fittings leave level 1 behind in the deck's slot; other devices leave 0.
        const uint8_t left = is_standard_fitting_slot(c.slot) ? 1 : 0;
        EXPECT_EQ(g.current_device_slots[c.slot].level_bits, left);
        if (c.where == SLOT) {
            const DeviceSlot got = hero().slots[c.slot];
            // A device sent to the slot keeps all its bits, 0xD5 here, and its wear, while charge
            // and timer are reset. One sent to the hold keeps only 0x05 of those bits.
            EXPECT_EQ(got.level_bits, 0xD5) << "the whole device";
            EXPECT_EQ(got.wear, 33);
            EXPECT_EQ(got.charge, 100);
            EXPECT_EQ(got.timer, 0);
            EXPECT_EQ(g.hold_kinds[10], c.hold_full ? SLOT_CLOAK : -1);
            EXPECT_STREQ(status_message.second, ITEM_DIALOG_TEXTS.installed);
        } else {
            EXPECT_EQ(g.hold_kinds[10], c.slot);
            EXPECT_EQ(g.hold_devices[10].level_bits, 0x05) << "damage and disabling stay behind";
            EXPECT_EQ(g.hold_devices[10].wear, 33);
            EXPECT_EQ(hero().slots[c.slot].level_bits, c.hero_level);
            EXPECT_STREQ(status_message.second, ITEM_DIALOG_TEXTS.stored);
        }
        // The status line names the device, with installed or stored as its second part.
        EXPECT_STREQ(status_message.text, DEVICE_NAMES[c.slot]);
    }
}

TEST_F(ItemDialogTest, FreeHoldCellIsTheHighestEmptyOne) {
    GameState& g = game_state();
    // Only -1 marks a free cell and 0 counts as taken. After cells 11 and 9 are set to 0 the
    // answer is 10, and a full hold with cell 0 cleared gives 0.
    EXPECT_EQ(find_free_hold_cell(), 11);
    g.hold_kinds[11] = 0;
    g.hold_kinds[9] = 0;
    EXPECT_EQ(find_free_hold_cell(), 10);
    fill_hold();
    EXPECT_EQ(find_free_hold_cell(), -1);
    g.hold_kinds[0] = -1;
    EXPECT_EQ(find_free_hold_cell(), 0);
}

TEST_F(ItemDialogTest, TheKeysChooseConfirmAndCancel) {
    struct Case {
        int32_t level_kind;
        int32_t start_choice;
        bool hold_full;
        std::vector<uint8_t> keys;
        int32_t energy;     // after
        int32_t hold_kind;  // of place 11 after
        int32_t choice;     // kept for the next dialog
    };
    // Left picks convert and Right picks send; Enter or Space confirms, Escape or Down closes
    // without acting, and either way the highlighted choice is kept for the next dialog.
    const Case cases[] = {
        {0, CHOICE_SEND, false, {SC_ENTER}, 500, SLOT_BOOSTER, CHOICE_SEND},
        {0, CHOICE_SEND, false, {SC_LEFT, SC_SPACE}, 660, -1, CHOICE_CONVERT},
        {0, CHOICE_CONVERT, false, {SC_RIGHT, SC_ENTER}, 500, SLOT_BOOSTER, CHOICE_SEND},
        {0, CHOICE_SEND, false, {SC_LEFT, SC_DOWN}, 500, -1, CHOICE_CONVERT},
        {0, CHOICE_SEND, false, {SC_ESC}, 500, -1, CHOICE_SEND},
        {0, CHOICE_SEND, false, {0x1E, SC_ESC}, 500, -1, CHOICE_SEND},  // other keys are ignored
        // On the hero's own ship, and with nowhere to send it, only converting.
        {LEVEL_KIND_HERO_SHIP, CHOICE_SEND, false, {SC_ENTER}, 660, -1, CHOICE_CONVERT},
        {LEVEL_KIND_HERO_SHIP, CHOICE_CONVERT, false, {SC_RIGHT, SC_ENTER}, 660, -1, CHOICE_CONVERT},
        {0, CHOICE_SEND, true, {SC_RIGHT, SC_ENTER}, 660, SLOT_CLOAK, CHOICE_CONVERT},
    };
    GameState& g = game_state();
    for (const Case& c : cases) {
        reset_state();
        g.level_kind = c.level_kind;
        item_dialog_choice = c.start_choice;
        hero().slots[SLOT_BOOSTER] = {1, 0, 100, 0};  // its own slot taken: the hold then
        if (c.hold_full) fill_hold();
        // A level-2 device converts for 160, which is the 660 in the table; because the hero's
        // booster slot is taken, a send lands in hold cell 11.
        g.current_device_slots[SLOT_BOOSTER] = {2, 0, 100, 0};
        g.energy = 500;
        // In every case all the fed keys are read, so none is left over.
        EXPECT_EQ(run(kBoosterRoom, DEVICE_BLOCK, c.keys), c.keys.size());
        EXPECT_EQ(g.energy, c.energy) << testing::PrintToString(c.keys);
        EXPECT_EQ(g.hold_kinds[11], c.hold_kind) << testing::PrintToString(c.keys);
        EXPECT_EQ(item_dialog_choice, c.choice) << testing::PrintToString(c.keys);
        // view_mode reads 0 after every dialog, whichever way it closed.
        EXPECT_EQ(view_mode, 0);
    }
}

}  // namespace
}  // namespace drune_test

namespace drune_test {
namespace {

TEST_F(ItemDialogTest, ThePictureWhileItWaits) {
    game_state().current_device_slots[SLOT_BOOSTER] = {3, 42, 100, 0};
    bool taken = false;
    // The timer callback grabs the first picture shown while the dialog waits for keys and writes
    // it once as a PNG.
    int shot = pc::timer_create([&taken] {
        pc::Picture picture;
        if (!taken && pc::shown_picture(picture))
            taken = pc::write_png(DRUNE_TEST_OUTPUT_DIR "/item-dialog.png", picture);
    });
    // Fires every 20 ticks; the five keys the dialog does nothing with keep it open over several
    // reads before Escape.
    pc::timer_set_period(shot, TICK_MICROSECONDS * 20);
    pc::timer_start(shot);
    EXPECT_EQ(run(kBoosterRoom, DEVICE_BLOCK, {0x1E, 0x1E, 0x1E, 0x1E, 0x1E, SC_ESC}), 6u);
    pc::timer_stop(shot);
    pc::timer_release(shot);
    EXPECT_TRUE(taken);
}

}  // namespace
}  // namespace drune_test
