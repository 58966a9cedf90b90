// A game directory on a fresh headless PC, and runs of the whole game on it
// with scripted input and the virtual clock.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "pc/clib.h"
#include "pc/entry.h"
#include "pc/host/headless.h"
#include "pc/host/script.h"
#include "pc/pump.h"
#include "platform/interrupt_record.h"
#include "platform/primitives.h"
#include "world/campaign/program_image.h"
#include "support/machine_fixture.h"
#include "testdata/demo_resources.h"
#include "testdata/font.h"
#include "testdata/ilbm_picture.h"
#include "testdata/level.h"
#include "testdata/sine_file.h"
#include "testdata/texture.h"
#include "world/campaign/game_main.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/actors/player_controls.h"
#include "world/interior/actors/player_movement.h"
#include "world/screens/automap_screen.h"
#include "world/screens/game_menu.h"
#include "world/campaign/game_state.h"
#include "platform/text.h"
#include "world/interior/level/resource_sets.h"
#include "support/demo_file_sets.h"
#include "world/interior/render/view_mode.h"

namespace drune_test {

inline std::string bytes_of(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Two rooms side by side: the hero starts in room 0, in the middle of its
// first cell; `start_x` moves the start (another map has another start).
inline std::vector<uint8_t> two_room_level(testdata::LevelSectorDesc room0, int16_t start_x = 64) {
    testdata::GridLevel grid;
    grid.rows = {"01"};
    testdata::LevelSectorDesc room1;
    auto level = testdata::grid_level(grid, {room0, room1});
    level.start_x = start_x;
    level.start_y = 64;
    level.start_camera = static_cast<int16_t>(room0.floor - 60);
    return testdata::level_file(level);
}

// Walking into the cell at (column, row) of `grid` across its left edge opens
// terminal `terminal` (once).
inline void open_terminal_from_the_left(testdata::LevelDesc& level, const testdata::GridLevel& grid, int column,
                                        int row, uint32_t terminal) {
    auto [x, y] = testdata::grid_cell_centre(grid, column, row);
    for (const testdata::LevelSegmentDesc& seg : level.segments) {
        auto corner = level.points[seg.corners[0]];
        if (corner.first + grid.cell / 2 == x && corner.second + grid.cell / 2 == y)
            level.sides[size_t(seg.edges[0].side)].event = 0x40 | 0;
    }
    level.actions = {testdata::level_action(29, {testdata::w16(terminal)})};
    level.events = {{0}};
}

// Two rooms along +x, the hero looking from the first into the second, whose
// doorway opens terminal `terminal`.
inline testdata::LevelDesc terminal_level(uint32_t terminal) {
    testdata::GridLevel grid;
    grid.rows = {"01"};
    testdata::LevelDesc level = testdata::grid_level(grid, {{}, {}});
    level.start_x = 64;
    level.start_y = 64;
    level.start_camera = 128 - 60;
    level.start_heading = 2;  // along +x
    open_terminal_from_the_left(level, grid, 1, 0, terminal);
    return level;
}

class GameTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // The generators as a fresh program starts them: the level's set-up
        // draws from them (the Nova parts), so what a run saves would
        // otherwise depend on the tests before it.
        random_state[0] = 0xFF;
        random_state[1] = 0;
        // And the creatures' clocks: the start map's creatures move on them.
        half_rate_toggle = 0;
        monster_frame_counter = 0;
        // And the hero's last move: after a walk in the test before, the
        // next level would start with the hero coasting on.
        coast_speed = 0;
        coast_angle = 0;
        move_speed = 0;
        move_angle = 0;
        motion_remainder[0] = motion_remainder[1] = 0;
        walk_speed = max_walk_speed = START_WALK_SPEED;
        turn_rate = max_turn_rate = START_TURN_RATE;
        // And the view a fresh program draws (the soak test picks the small one).
        view_mode = 0;
        effective_view_mode = 0;
        write_game();
    }

    // Everything the start-up and the first level need.
    void write_game(testdata::LevelSectorDesc start_room = {}) {
        write("PACS/DUM_SINE.BIN", bytes_of(testdata::sine_file()));
        for (auto font : {testdata::GameFont::Large12x22, testdata::GameFont::Medium7x12, testdata::GameFont::Small})
            write(std::string("PACS/") + testdata::game_font_name(font), bytes_of(testdata::game_font(font)));
        write("MAP.KLV", bytes_of(two_room_level(start_room)));
        // The hero's ship, where the home pad leads: its start lies in room 1.
        write("SPAM/BASE/PL4.KLV", bytes_of(two_room_level({}, 192)));
        write("TEXAS/SHAALTEX.TEX", bytes_of(testdata::texture_set(4, 1)));
        write("TEXAS/TEMPTEX.TEX", bytes_of(testdata::texture_set(4, 2)));
        for (int n = 0; n < 4; ++n) write(testdata::kDemoPictureFiles[n], bytes_of(picture(n)));
        write("drune.exe", bytes_of(program_image()));
        for (const auto& [path, bytes] : demo_resource_files()) write(host_path(path), bytes_of(bytes));
    }

    static std::string host_path(std::string dos) {
        for (char& c : dos)
            if (c == '\\') c = '/';
        return dos;
    }

    // Small pictures: one colour each.
    static std::vector<uint8_t> picture(int n) {
        std::vector<uint8_t> pixels(640 * 480, static_cast<uint8_t>(20 + n));
        return testdata::ilbm_picture(testdata::game_palette(), pixels, 640, 480);
    }

    void script(const std::string& text) {
        for (const auto& ev : pc::parse_script(text)) host_->add_event(ev);
    }

    // Runs the game until the host asks it to end at `quit_tick`.
    int run_until(uint64_t quit_tick, const std::string& more_script = "", std::vector<std::string> args = {}) {
        script(more_script + std::to_string(quit_tick) + " quit\n");
        args.insert(args.begin(), "DRUNE.EXE");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pc::console_capture(true);
        status = pc::run_dos_program(&pc::dos_main, static_cast<int>(args.size()), argv.data());
        out = pc::console_captured();
        return status;
    }

    // A fresh machine with the same directory: for runs of different lengths.
    void reboot(const pc::MemoryConfig& memory = {}) {
        pc::shutdown();
        boot(memory);
        // What a fresh program holds.
        program_constants() = ProgramConstants{};
        view_frame_counter = 0;
        view_moved = 0;
        last_view_pose = ViewPose{};
        menu = MenuState{};
        automap = AutomapView{};  // its zoom stays from one level to the next
        std::memset(resource_slots, 0, sizeof resource_slots);
        clear_status_message();
    }

    // The tick at which frame n of the first level has just ended (the game
    // then waits for frame n + 1): found by running, as the set-up takes
    // its own time. The frame counter starts at 1 when the loop starts.
    static uint32_t frames_run() { return view_frame_counter - 1; }
    uint64_t tick_after_frames(uint32_t frames) {
        reboot();
        // Early enough that no pad has fired (its fade restarts the count).
        run_until(100);
        uint64_t start = 100 - 3 * uint64_t(frames_run());  // about when frame 0 ended
        for (uint64_t tick = start + 3 * uint64_t(frames) - 4;; ++tick) {
            reboot();
            run_until(tick);
            if (frames_run() >= frames) return tick;
        }
    }

    int status = -1;
    std::string out;
};

}  // namespace drune_test
