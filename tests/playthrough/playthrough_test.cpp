// The whole game played through headless, as a person plays it: the demo
// game directory that drune_demo writes, its disc in the drive, and one of
// its scripts (DEFEAT.TXT, DAWDLER.TXT, VICTORY.TXT and the runs from their
// saves, BOARDED.TXT, EDITOR.TXT) from the new game to the end. Every
// picture the script captures is compared with its golden, and so is the text
// of the campaign's state at those moments (tests/goldens/playthrough/<run>/).
// Each run plays in a process of its own, as a fresh program would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "game_flow/game_fixture.h"
#include "support/picture_golden.h"
#include "support/png_file.h"
#include "world/campaign/dark_beings.h"
#include "world/space/nova_bomb.h"
#include "world/space/space_object.h"

namespace drune_test {
namespace {

namespace fs = std::filesystem;

std::string system_name(int32_t s) {
    const GameState& g = game_state();
    if (s < 0 || static_cast<uint32_t>(s) >= g.star_count || s >= MAX_STAR_SYSTEMS) return "-";
    std::string name(g.star_table[s].name, sizeof g.star_table[s].name);
    name = name.substr(0, name.find('\0'));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return std::to_string(s) + " " + name;
}

// What the campaign stands at: one line a moment.
std::string campaign_state() {
    const GameState& g = game_state();
    std::ostringstream line;
    line << "screen " << int(current_screen) << ", level " << g.level_kind << " at (" << g.player_x << "," << g.player_y
         << ") heading " << g.player_heading << ", system " << system_name(g.hero_system);
    const SpaceObject* hero = hero_ship();
    if (hero != nullptr) line << ", hull " << hero->hull;
    const SpaceObject* target = space_object(g.target_object);
    if (current_screen == SCREEN_COCKPIT && target != nullptr && target != hero)
        line << " (target of type " << target->type << ", hull " << target->hull << ")";
    if (current_screen == SCREEN_BRIDGE && in_nova_range()) line << " (in the launch area)";
    line << ", health " << g.health << ", energy " << g.energy << ", stasis " << g.stasis_units << ", nova "
         << g.nova_parts;
    line << "; dark beings at (" << g.dark_beings_pos[0] << "," << g.dark_beings_pos[1] << "," << g.dark_beings_pos[2]
         << ")";
    if (g.ravaged_system >= 0) line << " staying at " << system_name(g.ravaged_system);
    int left = 0;
    for (int32_t entry : g.dark_beings_route) {
        if (entry == DARK_BEINGS_ROUTE_END) break;
        left += entry >= 0;
    }
    const int32_t next = dark_beings_next_route_index();
    if (next >= 0) line << " heading for " << system_name(g.dark_beings_route[next]);
    line << ", route left " << left;
    if (g.dark_beings_halted) line << ", halted";
    return line.str();
}

class PlaythroughLook : public GameTest {
protected:
    static fs::path output() { return fs::path(DRUNE_TEST_OUTPUT_DIR) / "playthrough"; }

    // The demo directory as drune_demo writes it, once per test program (a
    // folder of its own, as ctest runs the plays side by side).
    static fs::path demo() { return output() / ("demo-game-" + std::to_string(getpid())); }
    static void SetUpTestSuite() {
        fs::remove_all(demo());
        const std::string command = std::string("'") + DRUNE_DEMO_PROGRAM + "' '" + demo().string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static void TearDownTestSuite() { fs::remove_all(demo()); }

    void SetUp() override {
        GameTest::SetUp();
        fs::copy(demo(), root_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The saves keep their times: the menu frames them by age.
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(demo()))
            if (e.is_regular_file())
                fs::last_write_time(root_ / fs::relative(e.path(), demo()), fs::last_write_time(e.path()));
        cd_sheet_ = root_ / "CD" / "KELVA.CUE";
        reboot();
    }

    // Plays the demo folder's script `file` in a child process; compares its
    // pictures and the state text with the goldens of `run`. The campaign's
    // state by moment.
    std::map<std::string, std::string> play(const std::string& run, const std::string& file) {
        std::map<std::string, std::string> states;
        const fs::path pictures = output() / run;
        fs::remove_all(pictures);
        fs::create_directories(pictures);
        const std::string script = read(file);
        EXPECT_FALSE(script.empty()) << file << " is missing from the demo folder";
        std::vector<pc::ScriptEvent> events = pc::parse_script(script);
        for (pc::ScriptEvent& e : events)
            if (e.kind == pc::ScriptEvent::Capture) e.file = (pictures / e.file).string();
        const fs::path state_file = pictures / "state.txt";
        const fs::path console = pictures / "console.txt";

        const pid_t child = fork();
        EXPECT_GE(child, 0);
        if (child < 0) return states;
        if (child == 0) {
            std::ofstream state_out(state_file, std::ios::binary);
            host_->set_capture_listener([&](const pc::ScriptEvent& e, const pc::Picture&) {
                state_out << e.tick << " " << fs::path(e.file).stem().string() << ": " << campaign_state() << "\n";
                state_out.flush();
            });
            for (const pc::ScriptEvent& e : events) host_->add_event(e);
            std::string program = "DRUNE.EXE";
            char* argv[] = {program.data(), nullptr};
            pc::console_capture(true);
            const int status = pc::run_dos_program(&pc::dos_main, 1, argv);
            std::ofstream(console, std::ios::binary) << pc::console_captured() << "\nstatus " << status << "\n";
            state_out.close();
            std::_Exit(status == 0 ? 0 : 1);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << run << ": the game did not end (" << status << ")";
        EXPECT_EQ(WEXITSTATUS(status), 0) << read_text(console);

        const std::string set = "playthrough/" + run;
        int captures = 0;
        for (const pc::ScriptEvent& e : events) {
            if (e.kind != pc::ScriptEvent::Capture) continue;
            ++captures;
            pc::Picture picture;
            picture.pixels = read_png(e.file, picture.width, picture.height);
            EXPECT_FALSE(picture.pixels.empty()) << "no picture " << e.file;
            if (!picture.pixels.empty()) expect_picture_golden(set, fs::path(e.file).stem().string(), picture);
        }
        EXPECT_GT(captures, 0);
        const std::string text = read_text(state_file);
        expect_text_golden(set, "state", text);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const size_t space = line.find(' '), colon = line.find(": ");
            if (space != std::string::npos && colon != std::string::npos)
                states[line.substr(space + 1, colon - space - 1)] = line.substr(colon + 2);
        }
        return states;
    }

    static std::string read_text(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

bool holds(const std::string& state, const std::string& part) { return state.find(part) != std::string::npos; }

// The campaign's part of a state line: from the hero's system on. The walk
// after a load may end a unit apart (how the last frames were timed is not
// saved): the campaign's state is what must agree. So must the hero's hull
// after a fight, but not the target's: the exchange of fire goes by the
// random generators, whose state a saved game does not hold.
std::string campaign(const std::string& state) {
    static const std::regex target(R"( \(target of type \d+, hull -?\d+\))");
    return std::regex_replace(state.substr(std::min(state.find("system "), state.size())), target, "");
}

// The hull of the hero's ship in a state line; -1 when the line has none.
int hero_hull(const std::string& state) {
    static const std::regex hull(R"(, hull (-?\d+))");
    std::smatch m;
    return std::regex_search(state, m, hull) ? std::stoi(m[1]) : -1;
}

// A run from a saved game reaches the same states as the run that saved it.
void expect_same_from_the_save(std::map<std::string, std::string>& loaded, std::map<std::string, std::string>& full,
                               std::initializer_list<const char*> moments) {
    EXPECT_EQ(loaded["loaded"], full["saved"]);
    for (const char* moment : moments) {
        EXPECT_FALSE(full[moment].empty()) << moment;
        EXPECT_EQ(campaign(loaded[moment]), campaign(full[moment])) << moment;
    }
}

const char* const kNewCampaign = "system 94 Negamxe, hull 150, health 101, energy 500, stasis 0, nova 0";

// The first hit in the cockpit: the scout targeted at the cockpit's first
// frame, the hero's hull below its value there at the moment named after the
// hit.
void expect_a_first_hit(std::map<std::string, std::string>& run) {
    EXPECT_TRUE(holds(run["cockpit"], "screen 3")) << run["cockpit"];
    EXPECT_TRUE(holds(run["cockpit"], "(target of type 0,")) << "the imperial scout targeted";
    EXPECT_TRUE(holds(run["first-hit"], "screen 3")) << run["first-hit"];
    EXPECT_GT(hero_hull(run["first-hit"]), 0);
    EXPECT_LT(hero_hull(run["first-hit"]), hero_hull(run["cockpit"])) << "the hit";
}

// The defeat saves the game half way, fights the imperial scout in the
// cockpit until its first hit and launches the bomb at home; a new game
// that loads that save and plays on reaches the same states.
TEST_F(PlaythroughLook, DefeatAndFromItsSave) {
    std::map<std::string, std::string> lost = play("defeat", "DEFEAT.TXT");
    expect_a_first_hit(lost);
    EXPECT_TRUE(holds(lost["launch-area"], "nova 15")) << "the bomb is complete";
    EXPECT_TRUE(holds(lost["launch-area"], "(in the launch area)"));
    EXPECT_GT(hero_hull(lost["blast"]), 0) << "the blast, not the home ships' beams, takes the hero's ship";
    EXPECT_TRUE(holds(lost["defeat"], "hull 0 ")) << "the blast took the hero's ship";
    EXPECT_TRUE(holds(lost["menu"], kNewCampaign)) << "a new campaign";
    ASSERT_TRUE(exists("OLD_ONES/KLVSAVE6.SAV"));
    std::map<std::string, std::string> loaded = play("defeat-loaded", "DEFLOAD.TXT");
    expect_a_first_hit(loaded);
    expect_same_from_the_save(
        loaded, lost,
        {"bridge", "cockpit", "first-hit", "launch-area", "nova-mode-4", "blast", "defeat", "game-lost", "menu"});
}

// The dawdler waits on the star map: the Dark Beings destroy the four
// systems of their route and the campaign is lost. He saved half way; the
// run from that save loses the same way.
TEST_F(PlaythroughLook, DawdlerOvertakenByTheDarkBeingsAndFromItsSave) {
    std::map<std::string, std::string> lost = play("dawdler", "DAWDLER.TXT");
    EXPECT_TRUE(holds(lost["star-map"], "route left 4"));
    EXPECT_TRUE(holds(lost["first-stay"], "staying at 38 Drudruta"));
    EXPECT_TRUE(holds(lost["saved"], "route left 2"));
    EXPECT_TRUE(holds(lost["last-stay"], "staying at 72 Pyzeze, route left 0"));
    EXPECT_TRUE(holds(lost["game-lost"], "route left 0")) << "the lost picture, the campaign not yet renewed";
    EXPECT_TRUE(holds(lost["menu"], kNewCampaign)) << "a new campaign";
    EXPECT_TRUE(holds(lost["menu"], "route left 4"));
    ASSERT_TRUE(exists("OLD_ONES/KLVSAVE7.SAV"));
    std::map<std::string, std::string> loaded = play("dawdler-loaded", "DAWDLOAD.TXT");
    expect_same_from_the_save(loaded, lost, {"star-map-again", "third-stay", "last-stay", "game-lost", "menu"});
}

// The victory saves the game half way; a new game that loads that save and
// plays on reaches the same states: saving and loading change nothing.
TEST_F(PlaythroughLook, VictoryAndFromItsSave) {
    std::map<std::string, std::string> won = play("victory", "VICTORY.TXT");
    EXPECT_TRUE(holds(won["verita"], "system 54 Verita")) << "the jump";
    EXPECT_TRUE(holds(won["halted"], ", halted")) << "the first zeroing of the Didoz Uraz";
    EXPECT_TRUE(holds(won["halted"], "hull 150")) << "six Stasis units took the whole blast";
    EXPECT_TRUE(holds(won["second-bomb"], "nova 15")) << "a second bomb from the Nova row on the way to the bay";
    EXPECT_TRUE(holds(won["item-found"], "energy 1500")) << "the reactor's dialog";
    EXPECT_TRUE(holds(won["menu"], kNewCampaign)) << "a new campaign after the victory";
    ASSERT_TRUE(exists("OLD_ONES/KLVSAVE4.SAV"));
    std::map<std::string, std::string> loaded = play("loaded", "LOADED.TXT");
    expect_same_from_the_save(loaded, won,
                              {"bridge-again", "second-blast", "victory-picture", "victory", "victory-end", "menu"});
}

// Boarded by the home system's ships and in Verita by the Didoz Uraz: back
// in the hall the boarders of the spots without a device to wreck come in
// through the decks' door, drawn on the hall's floor, and shoot the hero
// down.
TEST_F(PlaythroughLook, BoardersHuntTheHeroInTheHall) {
    std::map<std::string, std::string> run = play("boarded", "BOARDED.TXT");
    EXPECT_TRUE(holds(run["bridge"], "stasis 6, nova 15")) << run["bridge"];
    EXPECT_EQ(hero_hull(run["boarded"]), 0) << "the beams broke the hull";
    EXPECT_TRUE(holds(run["verita"], "system 54 Verita")) << "the jump";
    EXPECT_TRUE(holds(run["back-aboard"], "screen 0")) << run["back-aboard"];
    EXPECT_TRUE(holds(run["at-the-door"], "health 100")) << run["at-the-door"];
    EXPECT_FALSE(holds(run["hunted-2"], "health 100")) << "hurt by the boarders: " << run["hunted-2"];
    EXPECT_TRUE(holds(run["dead"], "health 0,")) << run["dead"];
}

// The galaxy editor on a game folder without a galaxy, as drune_demo
// <folder> --no-galaxy leaves it: the star map's terminal opens the editor,
// two stars are added and saved, and Esc starts a campaign among them.
TEST_F(PlaythroughLook, TheEditorOnAFolderWithoutAGalaxy) {
    for (const char* name : {"PACS/STARS.DAT", "PACS/STARS.BAK", "PACS/STARS.NEW"}) fs::remove(root_ / name);
    std::map<std::string, std::string> made = play("editor", "EDITOR.TXT");
    EXPECT_TRUE(holds(made["galaxy-saved"], "system -")) << "no campaign before Esc";
    ASSERT_TRUE(exists("PACS/STARS.DAT")) << "Save wrote the galaxy";
    EXPECT_FALSE(exists("PACS/STARS.NEW"));
    for (const char* moment : {"new-campaign", "aboard", "star-map"})
        EXPECT_TRUE(holds(made[moment], "system 0 New star, hull 150")) << moment << ": a campaign in the new galaxy";
    EXPECT_TRUE(holds(made["new-campaign"], "screen 1")) << "its star map";
    EXPECT_TRUE(holds(made["star-map"], "screen 1")) << "the star map's terminal shows the new galaxy";
}

}  // namespace
}  // namespace drune_test
