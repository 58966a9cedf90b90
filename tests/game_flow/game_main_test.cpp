#include <gtest/gtest.h>

#include <functional>

#include "game_fixture.h"
#include "ail.h"
#include "pc/cp866.h"
#include "pc/input.h"
#include "pc/video_card.h"
#include "platform/ilbm_pictures.h"
#include "platform/startup.h"
#include "world/interior/render/view_fades.h"
#include "support/png_file.h"

namespace {

using drune_test::bytes_of;
using drune_test::GameTest;

TEST_F(GameTest, StartUpFailuresEndWithTheirResultCodes) {
    const std::string farewell = pc::utf8_to_cp866("\nСпасибо за игру в Kelva Drune. \n");
    struct Case {
        const char* what;
        std::function<void()> spoil;
        int status;
        std::string line;  // a line the console must hold
    } cases[] = {
        {"no mouse driver", [] { pc::mouse_input().present = false; }, 1, "requires a mouse driver"},
        {"no mode 0x101", [] { pc::video_card().config.has_vesa_mode = false; }, 2, "SVGA"},
        {"no start picture", [this] { std::filesystem::remove(root_ / "PACS/GAMEIN.PAC"); }, 1,
         "\nPicture PACS\\GAMEIN.PAC cannot be used: not found.\n"},
        {"a folder for the start picture",
         [this] {
             std::filesystem::remove(root_ / "PACS/GAMEIN.PAC");
             std::filesystem::create_directory(root_ / "PACS/GAMEIN.PAC");
         },
         1, "\nPicture PACS\\GAMEIN.PAC cannot be used: not a file.\n"},
        // Every timer of the sound kit taken: the tick cannot be started.
        {"no sound timer",
         [] {
             while (AIL_register_timer([](uint32_t) {}) != AIL_NO_TIMER) {}
         },
         4, "cannot start the timer"},
    };
    for (const Case& c : cases) {
        reboot();
        std::filesystem::remove(root_ / "PACS/GAMEIN.PAC");
        write_game();
        c.spoil();
        EXPECT_EQ(run_until(100000), c.status) << c.what;
        EXPECT_NE(out.find(c.line), std::string::npos) << c.what << ": " << out;
        EXPECT_EQ(out.find(farewell), std::string::npos) << c.what << ": no farewell after a refusal";
        // Each leaves at once: no key is waited for, no frame is run.
        EXPECT_LT(pc::now_us(), 10 * pc::kTickMicroseconds) << c.what;
        EXPECT_EQ(view_frame_counter, 0u) << c.what << ": the loop never started";
        EXPECT_EQ(pc::video_card().mode(), 3) << c.what << ": the text mode is back";
    }
}

TEST_F(GameTest, DevicesOfTheHostAtTickZeroAreKnownWhenTheStartUpAsks) {
    // A controller plugged in before the start: the question comes, Y turns it on.
    reboot();
    run_until(300, "0 joystick 20 64\n5 key down Y\n6 key up Y\n");
    EXPECT_NE(out.find(pc::utf8_to_cp866("\nВозможно использовать джойстик.\n"
                                         "Вы собираетесь использовать джойстик?(Y/N)\n")),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(pc::utf8_to_cp866("\nДжойстик включён\n")), std::string::npos) << out;
    EXPECT_EQ(joystick_off, 0u) << "the calibration found the stick working";
    EXPECT_GT(view_frame_counter, 50u);

    // No mouse driver from the start.
    reboot();
    EXPECT_EQ(run_until(300, "0 mouse absent\n"), 1);
    EXPECT_EQ(out,
              "\nKelva Drune requires a mouse driver.\nPlease refer to your computer's documentation to install one.\n");
}

TEST_F(GameTest, TooLittleBaseMemoryWaitsForAKeyThenLeaves) {
    pc::MemoryConfig memory;
    memory.conventional_kib = memory.dos_free_kib + 300;  // the back buffer needs 304 KiB
    reboot(memory);
    EXPECT_EQ(run_until(1000, "40 key down Space\n41 key up Space\n"), 0);
    EXPECT_NE(out.find("\nKelva Drune requires a certain amount of free base ram.\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Press SPACE to return to your operating system.\n"), std::string::npos);
    // The run ends with the key, through the whole exit path.
    EXPECT_GE(pc::now_us(), 40 * pc::kTickMicroseconds);
    EXPECT_LT(pc::now_us(), 45 * pc::kTickMicroseconds);
    EXPECT_EQ(view_frame_counter, 0u);
    EXPECT_EQ(pc::video_card().mode(), 3);
}

TEST_F(GameTest, TheLevelIsEnteredAndFramesRunEveryThreeTicks) {
    reboot();
    run_until(200);
    EXPECT_EQ(status, 0);
    uint32_t frames = view_frame_counter;
    EXPECT_GT(frames, 50u);
    const GameState& g = game_state();
    EXPECT_EQ(g.current_sector, 0);
    EXPECT_EQ(g.player_x, 64);
    EXPECT_EQ(g.health, 100) << "the first health step shows 100";
    EXPECT_EQ(pc::video_card().mode(), 3);

    reboot();
    run_until(230);
    EXPECT_EQ(view_frame_counter, frames + 10) << "30 more ticks are 10 more frames";
}

TEST_F(GameTest, APadFiresOnThe41stFrame) {
    testdata::LevelSectorDesc pad;
    pad.room_type = 10;  // home: to the hero's ship
    write_game(pad);
    uint64_t tick = tick_after_frames(40);
    ASSERT_EQ(frames_run(), 40u);
    EXPECT_EQ(game_state().pad_countdown, 1);
    EXPECT_EQ(game_state().player_x, 64) << "still on the first map";

    // Frame 41 starts the fade out; the hero's ship comes after it, then the fade in.
    reboot();
    run_until(tick + 3 + 3 * VIEW_FADE_STEPS - 6);
    EXPECT_EQ(game_state().player_x, 64) << "fading out";
    reboot();
    run_until(tick + 3 + 2 * 3 * VIEW_FADE_STEPS + 12);
    EXPECT_EQ(game_state().player_x, 192) << "now at the start of the hero's ship";
    EXPECT_EQ(game_state().teleport_target, 0);
    EXPECT_EQ(game_state().level_kind, LEVEL_KIND_HERO_SHIP);
}

TEST_F(GameTest, ATeleportPadWithoutTargetDoesNothing) {
    testdata::LevelSectorDesc pad;
    pad.room_type = 8;
    write_game(pad);
    reboot();
    run_until(400);
    EXPECT_GT(view_frame_counter, 82u);
    EXPECT_EQ(game_state().player_x, 64);
    EXPECT_GE(game_state().pad_countdown, 1);
    EXPECT_LE(game_state().pad_countdown, 40);
}

TEST_F(GameTest, ATeleportPadBoardsTheTargetShipOfTheHerosList) {
    testdata::LevelSectorDesc pad;
    pad.room_type = 8;
    write_game(pad);
    write("SPAM/IMP/STARBASE.KLV", bytes_of(drune_test::two_room_level({}, 192)));
    write("TEXAS/IMPTEX.TEX", bytes_of(testdata::texture_set(4, 3)));
    struct Case {
        const char* what;
        int32_t candidates;
        bool in_list;
        bool boards;
    } cases[] = {
        {"a ship of the list", 1, true, true},
        {"no candidates offered", 0, true, false},
        {"a ship outside the list", 1, false, false},
    };
    for (const Case& c : cases) {
        reboot();
        GameState& g = game_state();
        g.player_object = space_object_ref(0);
        g.space_objects[0].type = 13;  // the hero's ship heads the list
        g.space_objects[0].next = c.in_list ? 1 : -1;
        g.space_objects[1].type = 3;   // a star base
        g.space_objects[1].next = -1;
        g.object_high_water = 2;
        g.teleport_target = static_cast<int32_t>(space_object_ref(1));
        g.teleport_candidates = c.candidates;
        run_until(200);
        EXPECT_EQ(game_state().player_x, c.boards ? 192 : 64) << c.what;
        EXPECT_EQ(game_state().level_kind, c.boards ? 3 : LEVEL_KIND_HERO_SHIP) << c.what;
    }
}

TEST_F(GameTest, TimedAbilitiesHealEveryFourthFrameAtDifficultyZeroElseEveryEighth) {
    for (uint8_t difficulty : {0, 1, 0x80}) {
        reboot();
        GameState& g = game_state();
        g.difficulty = difficulty;
        g.ability_timers[2] = 100000;
        g.health = 20;
        g.pending_damage = 0;
        run_until(300);
        uint32_t period = (difficulty & 0x7F) == 0 ? 4 : 8;
        EXPECT_EQ(game_state().health, int32_t(20 + view_frame_counter / period)) << int(difficulty);
    }
}

TEST_F(GameTest, FloorDamageIsAddedEveryFrame) {
    testdata::LevelSectorDesc acid;
    acid.damage = 1;
    write_game(acid);
    reboot();
    GameState& g = game_state();
    g.health = 100;
    g.pending_damage = 0;
    run_until(150);
    EXPECT_EQ(game_state().health, int32_t(100 - frames_run()));
}

TEST_F(GameTest, DeathSinksToTheFloorThenTheGameIsLostAndANewGameStarts) {
    // A patched reset energy shows that the new game takes it from the program image.
    ProgramConstants patched;
    patched.reset_energy = 300;
    write("drune.exe", drune_test::bytes_of(program_image(patched)));
    reboot();
    GameState& g = game_state();
    g.pending_damage = g.health = 100;  // the kill action
    run_until(60);
    // Frame 1 kills; the camera (60 above the floor at 128) sinks 4 a frame.
    EXPECT_EQ(frames_run(), 1u);
    EXPECT_EQ(game_state().health, 0);
    EXPECT_EQ(game_state().player_height, 128);
    EXPECT_EQ(picture_handle, 0u) << "the lost picture's block was given back";

    // A key ends the lost picture; the new game opens the menu, and when a
    // second key closes it the new game runs its frames. The menu's first
    // frame waits out the countdown the picture had set.
    reboot();
    game_state().pending_damage = game_state().health = 100;
    run_until(700, "100 key down Space\n101 key up Space\n560 key down Space\n561 key up Space\n");
    EXPECT_GT(view_frame_counter, 20u);
    EXPECT_EQ(game_state().health, 100);
    EXPECT_EQ(game_state().energy, 300);
    EXPECT_EQ(game_state().level_kind, LEVEL_KIND_HERO_SHIP);
    EXPECT_EQ(game_state().player_height, 68) << "back at the start of MAP.KLV";

    // Without a key the lost picture stays 450 ticks.
    reboot();
    game_state().pending_damage = game_state().health = 100;
    run_until(400);
    EXPECT_EQ(game_state().health, 0);
    reboot();
    game_state().pending_damage = game_state().health = 100;
    run_until(600, "570 key down Space\n571 key up Space\n");
    EXPECT_EQ(game_state().health, 100);
}

TEST_F(GameTest, TheThirdDeckOfTheDidozUrazWinsAndANewGameFollows) {
    testdata::LevelSectorDesc pad;
    pad.room_type = 9;  // next deck
    write_game(pad);
    reboot();
    game_state().teleport_target = 14;  // on DARK\DARK_3
    // The pad fires at frame 41 and fades the view out: then the victory
    // pictures wait for a key, with the pointer and flips off.
    run_until(250);
    EXPECT_EQ(frames_run(), 0u) << "the fade restarted the count, no frame after it";
    EXPECT_EQ(game_state().teleport_target, 15);
    EXPECT_EQ(menu.thumbnail, 0u) << "no menu yet";

    // The key ends the pictures; the new game opens the menu, which waits.
    reboot();
    game_state().teleport_target = 14;
    run_until(320, "260 key down Space\n261 key up Space\n");
    EXPECT_NE(menu.thumbnail, 0u) << "the menu is open";
    EXPECT_EQ(irq_record().busy, 0) << "the menu after the victory gets its pointer and page flips back";

    reboot();
    game_state().teleport_target = 14;
    run_until(360, "260 key down Space\n261 key up Space\n300 key down Space\n301 key up Space\n");
    EXPECT_EQ(menu.thumbnail, 0u) << "the menu is closed";
    EXPECT_GT(frames_run(), 10u) << "a new game runs";
    EXPECT_EQ(game_state().health, 100);
    EXPECT_EQ(picture_handle, 0u) << "both victory pictures' blocks are given back";
}

TEST_F(GameTest, ANewGameWhoseMapCannotBeReadIsRefusedByName) {
    // The first map comes from the command line; the new game reads MAP.KLV,
    // which is damaged.
    write("SPAM/FIRST.KLV", read("MAP.KLV"));
    write("MAP.KLV", read("MAP.KLV").substr(0, 40));
    reboot();
    game_state().pending_damage = game_state().health = 100;
    EXPECT_EQ(run_until(1000, "150 key down Space\n151 key up Space\n", {"FIRST"}), 1) << out;
    // The reset fades the palette out first (16 steps of 2 ticks).
    EXPECT_LT(pc::now_us(), 190 * pc::kTickMicroseconds) << "the run ended at the reset";
    EXPECT_EQ(frames_run(), 1u);
    EXPECT_NE(out.find("\nMap file MAP.KLV cannot be used: its size does not fit a level.\n"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("Kelva Drune. "), std::string::npos) << "no farewell after a refusal";
    EXPECT_EQ(pc::video_card().mode(), 3);
}

TEST_F(GameTest, LevelsRefusedInPlayNameTheFileAndTheReason) {
    testdata::LevelSectorDesc pad;
    pad.room_type = 10;  // home: to the hero's ship
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* line;
    } cases[] = {
        {"a damaged deck", [this] { write("SPAM/BASE/PL4.KLV", read("SPAM/BASE/PL4.KLV").substr(0, 100)); },
         "\nMap file SPAM\\BASE\\PL4.KLV cannot be used: a table lies outside the file.\n"},
        {"a start outside every segment",
         [this] { write("SPAM/BASE/PL4.KLV", bytes_of(drune_test::two_room_level({}, 900))); },
         "\nMap file SPAM\\BASE\\PL4.KLV cannot be used: the start point lies in no segment.\n"},
        {"a missing deck", [this] { std::filesystem::remove(root_ / "SPAM/BASE/PL4.KLV"); },
         "\nMap file SPAM\\BASE\\PL4.KLV cannot be used: not found.\n"},
        {"an empty texture set", [this] { write("TEXAS/SHAALTEX.TEX", ""); },
         "\nTexture set TEXAS\\SHAALTEX.TEX cannot be used: empty.\n"},
    };
    for (const Case& c : cases) {
        reboot();
        write_game(pad);
        c.spoil();
        EXPECT_EQ(run_until(400), 1) << c.what;
        EXPECT_NE(out.find(c.line), std::string::npos) << c.what << ": " << out;
        EXPECT_EQ(out.find("Kelva Drune. "), std::string::npos) << c.what << ": no farewell";
        EXPECT_EQ(frames_run(), 0u) << c.what << ": the pad's fade out restarted the count, nothing ran after it";
    }
    // The start map too, at level set-up: cut short by a few bytes.
    reboot();
    write_game();
    write("MAP.KLV", read("MAP.KLV").substr(0, read("MAP.KLV").size() - 4));
    EXPECT_EQ(run_until(400), 1);
    EXPECT_NE(out.find("\nMap file MAP.KLV cannot be used: "), std::string::npos) << out;
    EXPECT_LE(view_frame_counter, 1u) << "no frame ran";
}

TEST_F(GameTest, ANewGameAfterALostCampaignReloadsTheStartUpTextureSet) {
    // The hero dies aboard his ship (its own texture set) and a new game
    // starts on the first map, whose set is the start-up one.
    testdata::LevelSectorDesc pad;
    pad.room_type = 10;
    write_game(pad);
    testdata::LevelSectorDesc deadly;
    deadly.damage = 100;
    write("SPAM/BASE/PL4.KLV", bytes_of(drune_test::two_room_level(deadly)));
    // The view at the start of the first map, before the pad fires and after
    // the new game: the same when the same set is loaded.
    const std::string before = (root_ / "before.png").string(), after = (root_ / "after.png").string();
    reboot();
    run_until(1060,
              "60 capture " + before +
                  "\n1000 key down Space\n1001 key up Space\n1010 key down Space\n1011 key up Space\n1050 capture " +
                  after + "\n");
    ASSERT_EQ(game_state().health, 100) << "a new game runs";
    EXPECT_EQ(game_state().player_x, 64) << "on the first map";
    // The view's rows above the highest the hands reach (row 112): the
    // hands move between the two pictures and the panel is redrawn.
    auto view_of = [](const std::string& file) {
        int width = 0, height = 0;
        auto pixels = read_png(file, width, height);
        pixels.resize(std::min<size_t>(pixels.size(), 640 * 112));
        return pixels;
    };
    auto first = view_of(before);
    ASSERT_EQ(first.size(), 640u * 112u);
    EXPECT_TRUE(first == view_of(after)) << "the view after the new game shows another texture set";
}

TEST(AlertLine, BlinkColours) {
    const std::pair<uint32_t, uint8_t> cases[] = {{0, 63}, {1, 63}, {8, 56}, {16, 48}, {24, 56}, {31, 63}, {32, 63}, {48, 48}};
    for (auto [counter, colour] : cases) EXPECT_EQ(alert_blink_colour(counter), colour) << counter;
}

TEST_F(GameTest, TheAlertLineCountsTheRepelledIntrudersDownAboardTheHerosShipOnly) {
    reboot();
    GameState& g = game_state();
    g.level_kind = LEVEL_KIND_HERO_SHIP;
    g.intruder_count = -2;
    for (int i = 0; i < 3; ++i) draw_alert_line();
    EXPECT_EQ(g.intruder_count, 0);
    g.level_kind = LEVEL_KIND_BASE;
    g.intruder_count = -2;
    draw_alert_line();
    EXPECT_EQ(g.intruder_count, -2);
}

}  // namespace
