/*
 * Checks run_space_screens against tables of screen functions, a SpaceScreenLoops, indexed by
 * SpaceScreen number. Each scripted screen records itself and its stack frame address in shared
 * globals, then returns the next name from the script; SetUp clears these globals before every
 * test. The tests check several things: a thousand switches happen at one stack depth, Leave stops
 * at once, and the last request made inside a screen names the next screen. They also check that
 * an exception passes through and leaves no request behind, and that the screen numbers are fixed.
 */
#include "world/screens/space_screens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// The scripted screens: each run takes the next name of the script, notes
// which screen ran and how deep the stack was, and returns that name.
std::vector<SpaceScreen> script;
size_t script_position = 0;
std::vector<SpaceScreen> ran;
std::vector<uintptr_t> frame_addresses;

template <SpaceScreen self>
SpaceScreen scripted_screen() {
    ran.push_back(self);
    // The frame address of this call; equal addresses across calls mean every screen was entered
    // from the same stack depth.
    frame_addresses.push_back(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
    // at() throws std::out_of_range if a screen runs past the end of the script, so an extra run
    // fails the test instead of reading beyond the vector.
    return script.at(script_position++);
}

// A screen that asks for the hand-over from inside its frame, as a hot-zone
// handler does, and leaves with the request at the end of that frame.
SpaceScreen requesting_screen() {
    ran.push_back(SpaceScreen::Bridge);
    request_space_screen(SpaceScreen::Scanner);
    // The second request replaces the first: the request test expects Cockpit, not Scanner, to run
    // next.
    request_space_screen(SpaceScreen::Cockpit);
    EXPECT_TRUE(space_screen_requested());
    // Taking the request also clears it, as the following check shows.
    SpaceScreen next = take_space_screen_request();
    EXPECT_FALSE(space_screen_requested());
    return next;
}

struct GameFlowJump {};
SpaceScreen defeated_screen() {
    // The request is still pending when the exception leaves; the victory and defeat test expects
    // none to remain once it has passed through run_space_screens.
    request_space_screen(SpaceScreen::StarMap);
    throw GameFlowJump{};
}

// Slot 0 is null, and no screen is ever run from it; slots 1 to 4 follow the numbers StarMap 1,
// Bridge 2, Cockpit 3 and Scanner 4.
constexpr SpaceScreenLoops kScripted = {nullptr, scripted_screen<SpaceScreen::StarMap>,
                                        scripted_screen<SpaceScreen::Bridge>, scripted_screen<SpaceScreen::Cockpit>,
                                        scripted_screen<SpaceScreen::Scanner>};

class SpaceScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        script.clear();
        script_position = 0;
        ran.clear();
        frame_addresses.clear();
    }
};

TEST_F(SpaceScreensTest, ThousandSwitchesRunAtOneStackDepth) {
    // A fixed seed keeps the thousand-name script the same on every run.
    std::mt19937 random(33);
    // Draws skip 0, whose slot in the tables is null, so Leave comes only at the end of the
    // script.
    std::uniform_int_distribution<int> screen(1, SPACE_SCREEN_COUNT - 1);
    for (int i = 0; i < 1000; ++i) script.push_back(static_cast<SpaceScreen>(screen(random)));
    script.push_back(SpaceScreen::Leave);

    run_space_screens(SpaceScreen::Cockpit, kScripted);

    // 1001 runs: the starting Cockpit plus one for each of the 1000 drawn names; the final Leave
    // runs nothing.
    ASSERT_EQ(ran.size(), 1001u);
    EXPECT_EQ(ran.front(), SpaceScreen::Cockpit);
    for (size_t i = 1; i < ran.size(); ++i) EXPECT_EQ(ran[i], script[i - 1]) << "switch " << i;
    // Every screen's frame must sit at the first screen's address.
    for (uintptr_t address : frame_addresses) ASSERT_EQ(address, frame_addresses.front());
    EXPECT_EQ(script_position, script.size());
}

TEST_F(SpaceScreensTest, LeaveReturnsToTheTerminalAtOnce) {
    script = {SpaceScreen::Leave};
    run_space_screens(SpaceScreen::StarMap, kScripted);
    EXPECT_EQ(ran, std::vector<SpaceScreen>{SpaceScreen::StarMap});

    ran.clear();
    // Starting on Leave runs no screen at all.
    run_space_screens(SpaceScreen::Leave, kScripted);
    EXPECT_TRUE(ran.empty());
}

TEST_F(SpaceScreensTest, AHandlersRequestNamesTheNextScreenTheLastOneHolding) {
    // requesting_screen fills the Bridge slot, so starting on Bridge runs it once, then Cockpit as
    // its last request, which returns Leave from the script.
    SpaceScreenLoops loops = {nullptr, scripted_screen<SpaceScreen::StarMap>, requesting_screen,
                              scripted_screen<SpaceScreen::Cockpit>, scripted_screen<SpaceScreen::Scanner>};
    script = {SpaceScreen::Leave};
    run_space_screens(SpaceScreen::Bridge, loops);
    EXPECT_EQ(ran, (std::vector<SpaceScreen>{SpaceScreen::Bridge, SpaceScreen::Cockpit}));
}

TEST_F(SpaceScreensTest, VictoryAndDefeatPassThroughAndLeaveNoRequest) {
    // Every slot throws, so whichever screen runs first ends the loop with GameFlowJump.
    SpaceScreenLoops loops = {nullptr, defeated_screen, defeated_screen, defeated_screen, defeated_screen};
    EXPECT_THROW(run_space_screens(SpaceScreen::Cockpit, loops), GameFlowJump);
    EXPECT_FALSE(space_screen_requested());
}

TEST_F(SpaceScreensTest, ScreenNumbersAreThoseOfTheCurrentScreen) {
    EXPECT_EQ(static_cast<int>(SpaceScreen::StarMap), 1);
    EXPECT_EQ(static_cast<int>(SpaceScreen::Bridge), 2);
    EXPECT_EQ(static_cast<int>(SpaceScreen::Cockpit), 3);
    EXPECT_EQ(static_cast<int>(SpaceScreen::Scanner), 4);
}

}  // namespace
