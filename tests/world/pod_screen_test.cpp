/*
 * Tests the pod screen: where its hot zones lie, and how pod_click acts on hold places, fitted
 * device slots and the three action buttons, including conversion to energy, the confirmation box,
 * hull repair and the two option toggles. PodTest's fresh puts the game state and the pod globals
 * back to one known start before each case: confirmation skipped, auto replace on, nothing
 * selected and no button actions. It then redraws the screen. Most tests call pod_click with zone
 * numbers directly. Where the screen reads input itself, InputFeed supplies clicks at the middle
 * of a zone, or key presses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "deck_fixture.h"
#include "pc/host/host.h"
#include "platform/video.h"
#include "support/input_feed.h"
#include "world/screens/pod_screen.h"

namespace drune_test {
namespace {

// Keyboard scan codes handed to key_input.
constexpr uint8_t SC_ESC = 0x01, SC_SPACE = 0x39;

// A zone's middle, where a click on it lands.
FedInput click_on(int32_t zone, const HotZone* table = POD_HOT_ZONES) {
    const HotZone& z = table[zone];
    return click_input(static_cast<uint16_t>((z.x_min + z.x_max) / 2), static_cast<uint16_t>((z.y_min + z.y_max) / 2));
}
// These three map a hold place, a device slot or a button number to a zone number by offsetting
// from the first zone of that group.
int32_t hold(int place) { return POD_HOLD_FIRST + place; }
int32_t slot_zone(int slot) { return POD_SLOT_FIRST + slot; }
int32_t button(int b) { return POD_BUTTON_FIRST + b; }

class PodTest : public DeckTest {
protected:
    void SetUp() override {
        // The pod's resources are loaded once per test; fresh is called again inside looping tests
        // without reloading them.
        DeckTest::SetUp();
        load_pod_resources();
        fresh();
    }
    void fresh() {
        reset_state();
        // A hull of 300 leaves room for the hull repair test to raise it.
        hero().hull = 300;
        // With confirmation skipped, a Convert click acts at once. The confirmation test sets this
        // back to 0 after fresh.
        pod_skip_confirm = 1;
        pod_auto_replace = 1;
        pod_selection = -1;
        pod_selected_kind = -1;
        for (int32_t& a : pod_button_actions) a = POD_NONE;
        // Redraws so the screen matches the reset state before the first click.
        draw_pod_screen(true);
    }
    // Writes both the kind and the device of a hold place. Judging by the checks below, the first
    // three DeviceSlot values are level_bits, wear and charge.
    void put(int place, int32_t kind, DeviceSlot device) {
        game_state().hold_kinds[place] = kind;
        game_state().hold_devices[place] = device;
    }
    DeviceSlot& current(int n) { return game_state().current_device_slots[n]; }
    // The three button actions in order (left, middle, right), as a vector so one EXPECT_EQ
    // compares them all.
    std::vector<int32_t> buttons() { return {pod_button_actions[0], pod_button_actions[1], pod_button_actions[2]}; }
    void clicks(std::initializer_list<int32_t> zones) {
        for (int32_t z : zones) pod_click(z);
    }
};

// The 424 and 425 rows show that where two zones overlap, the later zone is returned. Each -1 row
// is one pixel past a zone's edge, or a point outside every zone.
TEST(PodZones, EveryKindOfZoneAtItsEdges) {
    struct Case {
        uint32_t x, y;
        int32_t zone;
    };
    const Case cases[] = {
        {360, 12, 0},
        {423, 107, 0},
        {424, 50, 1},
        {425, 50, 1},  // 424-425: both, the later zone wins
        {560, 299, 11},
        {625, 299, 11},
        {626, 299, -1},
        {366, 431, 12},
        {618, 451, 14},
        {16, 259, 15},
        {51, 284, 15},
        {52, 284, -1},
        {164, 391, 28},
        {199, 416, 28},
        {164, 271, 32},
        {365, 454, POD_AUTO_REPLACE},
        {618, 465, POD_SKIP_CONFIRM},
        {135, 434, POD_HULL_REPAIR},
        {223, 467, POD_HULL_REPAIR},
        {224, 467, -1},
        {100, 100, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit_test_hot_zones(POD_HOT_ZONES, POD_ZONE_COUNT - 1, c.x, c.y), c.zone) << c.x << "," << c.y;
    EXPECT_EQ(hit_test_hot_zones(POD_CONFIRM_ZONES, 1, 382, 373), POD_CANCEL);
    EXPECT_EQ(hit_test_hot_zones(POD_CONFIRM_ZONES, 1, 597, 405), POD_CONFIRM);
    // This point lies between Cancel and Confirm and hits neither; the confirmation test clicks it
    // as input that must be ignored.
    EXPECT_EQ(hit_test_hot_zones(POD_CONFIRM_ZONES, 1, 500, 390), -1);
}

TEST_F(PodTest, AnEmptyPlaceTakesTheSelectedItemOrIsOnlySelected) {
    put(0, SLOT_SHIELD, {3, 7, 100, 0});
    clicks({hold(5)});
    EXPECT_EQ(pod_selection, hold(5));
    EXPECT_EQ(game_state().hold_kinds[5], -1);

    // With a hold item selected, clicking an empty place moves kind and device there, and the
    // selection follows the item.
    clicks({hold(0), hold(6)});
    EXPECT_EQ(game_state().hold_kinds[0], -1);
    EXPECT_EQ(game_state().hold_kinds[6], SLOT_SHIELD);
    EXPECT_EQ(game_state().hold_devices[6].wear, 7);
    EXPECT_EQ(pod_selection, hold(6));
    EXPECT_EQ(buttons(), (std::vector<int32_t>{POD_SCRAP, POD_INSTALL, POD_CONVERT})) << "the item's buttons stay";

    // A slot selected: an empty place changes nothing.
    current(SLOT_DRAIN) = {2, 0, 100, 0};
    // With a fitted slot selected, clicking an empty place leaves the selection and buttons as
    // they were.
    clicks({slot_zone(SLOT_DRAIN), hold(9)});
    EXPECT_EQ(pod_selection, slot_zone(SLOT_DRAIN));
    EXPECT_EQ(buttons(), (std::vector<int32_t>{POD_SCRAP, POD_TAKE_OUT, POD_CONVERT}));
    clicks({button(1)});
    // Place 0 was emptied by the move above, so it is the first empty place.
    EXPECT_EQ(game_state().hold_kinds[0], SLOT_DRAIN) << "taken out into the first empty place";
}

TEST_F(PodTest, AHoldItemOffersInstallOrExchangeByItsSlot) {
    struct Case {
        int32_t kind;
        uint8_t fitted;
        int32_t middle;
    };
    // Which middle button appears depends on the fitted level, per slot. For the hull, level 1
    // still gives Install and level 2 gives Exchange. For the shield, level 1 already gives
    // Exchange.
    const Case cases[] = {
        {SLOT_HULL, 1, POD_INSTALL},   {SLOT_HULL, 2, POD_EXCHANGE},   {SLOT_HULL, 0, POD_INSTALL},
        {SLOT_SHIELD, 0, POD_INSTALL}, {SLOT_SHIELD, 1, POD_EXCHANGE}, {SLOT_WEAPON_3, 1, POD_INSTALL},
    };
    for (const Case& c : cases) {
        fresh();
        put(4, c.kind, {4, 0, 100, 0});
        current(c.kind) = {c.fitted, 0, 100, 0};
        clicks({hold(4)});
        EXPECT_EQ(buttons(), (std::vector<int32_t>{POD_SCRAP, c.middle, POD_CONVERT}))
            << c.kind << " " << int(c.fitted);
        EXPECT_EQ(pod_selected_kind, c.kind);
        clicks({button(1)});
        // Either way the hold item, level 4, ends up fitted.
        EXPECT_EQ(current(c.kind).level_bits, 4);
        if (c.middle == POD_INSTALL) {
            EXPECT_EQ(game_state().hold_kinds[4], -1) << "what was fitted is lost";
        } else {
            EXPECT_EQ(game_state().hold_kinds[4], c.kind);
            EXPECT_EQ(game_state().hold_devices[4].level_bits, c.fitted) << "exchanged";
        }
    }
}

TEST_F(PodTest, TakingOutAReactorLeavesAStandardOne) {
    put(0, SLOT_CLOAK, {1, 0, 100, 0});
    // Place 0 holds a cloak, so the reactor taken out must land in place 1.
    current(SLOT_REACTOR) = {3, 12, 80, 0};
    clicks({slot_zone(SLOT_REACTOR), button(1)});
    // The slot keeps a standard reactor: level 1, no wear, charge 100.
    EXPECT_EQ(current(SLOT_REACTOR).level_bits, 1);
    EXPECT_EQ(current(SLOT_REACTOR).wear, 0);
    EXPECT_EQ(current(SLOT_REACTOR).charge, 100);
    EXPECT_EQ(game_state().hold_kinds[1], SLOT_REACTOR);
    EXPECT_EQ(game_state().hold_devices[1].level_bits, 3);
    EXPECT_EQ(game_state().hold_devices[1].wear, 12);

    // A standard fitting offers nothing, and a full hold no taking out.
    clicks({slot_zone(SLOT_REACTOR)});
    // A standard fitting shows no buttons at all.
    EXPECT_EQ(buttons(), (std::vector<int32_t>{POD_NONE, POD_NONE, POD_NONE}));
    for (int place = 0; place < HOLD_PLACES; ++place) put(place, SLOT_CLOAK, {1, 0, 100, 0});
    current(SLOT_SHIELD) = {2, 0, 100, 0};
    clicks({slot_zone(SLOT_SHIELD)});
    // With every hold place full, Take Out is not offered, but Scrap and Convert still are.
    EXPECT_EQ(buttons(), (std::vector<int32_t>{POD_SCRAP, POD_NONE, POD_CONVERT}));
    clicks({slot_zone(SLOT_SHIELD)});
    EXPECT_EQ(pod_selection, -1) << "the same slot again deselects";
}

TEST_F(PodTest, ConvertingGivesEnergyByLevelAndSetting) {
    struct Case {
        uint8_t difficulty;
        int32_t before, after;
    };
    for (const Case& c :
         {Case{0, 500, 720}, Case{1, 500, 675}, Case{0x80, 500, 720}, Case{0, 9950, 9999}, Case{0, 9999, 9999}}) {
        fresh();
        game_state().difficulty = c.difficulty;
        game_state().energy = c.before;
        put(2, SLOT_SHIELD, {4, 0, 100, 0});
        clicks({hold(2), button(2)});
        EXPECT_EQ(game_state().energy, c.after) << int(c.difficulty) << " " << c.before;
        EXPECT_EQ(game_state().hold_kinds[2], c.before >= 9999 ? SLOT_SHIELD : -1) << "nothing happens at 9999";
    }
    fresh();
    current(SLOT_WEAPON_0) = {4, 0, 100, 0};
    clicks({slot_zone(SLOT_WEAPON_0), button(0)});
    // fresh leaves energy at 500, so scrapping adds nothing. The slot drops to level 1 and the
    // selection is cleared.
    EXPECT_EQ(game_state().energy, 500) << "scrapping gives nothing";
    EXPECT_EQ(current(SLOT_WEAPON_0).level_bits, 1);
    EXPECT_EQ(pod_selection, -1);
}

TEST_F(PodTest, TheConfirmationBoxCancelsConfirmsOrTakesEsc) {
    struct Case {
        std::vector<FedInput> inputs;
        bool done;
    };
    // The last case shows that a click between the buttons and a Space press are both consumed
    // without closing the box; only the Confirm click that follows does.
    const Case cases[] = {
        {{click_on(POD_CANCEL, POD_CONFIRM_ZONES)}, false},
        {{click_on(POD_CONFIRM, POD_CONFIRM_ZONES)}, true},
        {{key_input(SC_ESC)}, false},
        {{click_input(500, 390), key_input(SC_SPACE), click_on(POD_CONFIRM, POD_CONFIRM_ZONES)}, true},
    };
    for (const Case& c : cases) {
        fresh();
        pod_skip_confirm = 0;
        put(2, SLOT_SHIELD, {4, 0, 100, 0});
        clicks({hold(2)});
        // The feed is created before the Convert click, so the confirmation box reads its input
        // from it. used() equal to the size means every input was consumed.
        InputFeed feed(c.inputs);
        clicks({button(2)});
        EXPECT_EQ(feed.used(), c.inputs.size());
        EXPECT_EQ(game_state().energy, c.done ? 720 : 500);
        EXPECT_EQ(game_state().hold_kinds[2], c.done ? -1 : SLOT_SHIELD);
    }
}

TEST_F(PodTest, HullRepairStopsAtNineHundredAndAtTheEnergy) {
    struct Case {
        int32_t hull, energy, hull_after, energy_after;
    };
    // Each click repairs up to 25 hull at one energy per point (300/500 becomes 325/475). It stops
    // at 900 (890 costs 10) and at the energy left (10 energy buys 10). A hull at or above 900 is
    // not touched.
    for (const Case& c : {Case{300, 500, 325, 475}, Case{890, 500, 900, 490}, Case{900, 500, 900, 500},
                          Case{950, 500, 950, 500}, Case{300, 10, 310, 0}, Case{300, 0, 300, 0}}) {
        // hull and energy are set in every case, because no fresh runs between them.
        hero().hull = c.hull;
        game_state().energy = c.energy;
        clicks({POD_HULL_REPAIR});
        EXPECT_EQ(hero().hull, c.hull_after) << c.hull << " " << c.energy;
        EXPECT_EQ(game_state().energy, c.energy_after) << c.hull << " " << c.energy;
    }
    // Setting player_object to 0 leaves no ship, so the click must spend nothing.
    game_state().player_object = 0;
    clicks({POD_HULL_REPAIR});
    EXPECT_EQ(game_state().energy, 0) << "no ship, no repair";
}

TEST_F(PodTest, TheOptionsToggle) {
    // Both options start at 1 after fresh, so one click turns each off.
    clicks({POD_AUTO_REPLACE, POD_SKIP_CONFIRM});
    EXPECT_EQ(pod_auto_replace, 0);
    EXPECT_EQ(pod_skip_confirm, 0);
    clicks({POD_AUTO_REPLACE});
    EXPECT_EQ(pod_auto_replace, 1);
}

TEST_F(PodTest, HoldKindsOutsideTheSlotsAreEmptyPlaces) {
    // Kinds 18 and -7 lie outside the slot kinds. The redraw follows put so the screen draws these
    // places.
    put(3, 18, {4, 0, 100, 0});
    put(4, -7, {4, 0, 100, 0});
    draw_pod_screen(true);
    clicks({hold(3)});
    // Selecting such a place sets no selected kind, as for an empty place.
    EXPECT_EQ(pod_selected_kind, -1);
    EXPECT_EQ(pod_selection, hold(3));
    put(0, SLOT_CLOAK, {2, 0, 100, 0});
    clicks({hold(0), hold(4)});
    EXPECT_EQ(game_state().hold_kinds[4], SLOT_CLOAK) << "moved into it";
}

TEST_F(PodTest, AScriptedVisitAndThePicture) {
    put(0, SLOT_SHIELD, {3, 7, 100, 0});
    put(5, SLOT_WEAPON_1, {2, 40, 60, 0});
    current(SLOT_HULL) = {1, 0, 100, 0};
    current(SLOT_REACTOR) = {2, 10, 100, 0};
    current(SLOT_WEAPON_0) = {3, 20, 100, 0};
    current(SLOT_CLOAK) = {1, 5, 100, 0};
    // pod_screen runs its own input loop. It selects the shield in place 0, installs it, selects
    // the weapon slot, and leaves on Esc.
    InputFeed feed({click_on(hold(0)), click_on(button(1)), click_on(slot_zone(SLOT_WEAPON_0)), key_input(SC_ESC)});
    pod_screen();
    EXPECT_EQ(feed.used(), 4u);
    EXPECT_EQ(current(SLOT_SHIELD).level_bits, 3) << "installed";
    EXPECT_EQ(pod_selection, slot_zone(SLOT_WEAPON_0));
    // After the visit, the page is reset and the back buffer shown. The captured picture is
    // written as a PNG into the test output directory.
    page_reset();
    present_back_buffer();
    pc::Picture picture;
    ASSERT_TRUE(pc::shown_picture(picture));
    ASSERT_TRUE(pc::write_png(DRUNE_TEST_OUTPUT_DIR "/pod-screen.png", picture));
}

}  // namespace
}  // namespace drune_test
