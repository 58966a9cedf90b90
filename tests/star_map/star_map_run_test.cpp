// Scripted headless runs of the whole game into the star map and the editor:
// the hero walks through a terminal's doorway, the screens take clicks and
// keys, and the pictures are saved to be looked at.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game_flow/game_fixture.h"
#include "support/png_file.h"
#include "testdata/galaxy.h"
#include "testdata/sine_file.h"
#include "world/campaign/galaxy_file.h"
#include "world/campaign/new_campaign.h"
#include "world/campaign/planet_picture.h"
#include "world/screens/star_map_editor.h"
#include "world/screens/star_map_screen.h"

namespace drune_test {
namespace {

std::string output(const std::string& name) { return std::string(DRUNE_TEST_OUTPUT_DIR "/star-map-") + name + ".png"; }

class StarMapRunTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        write("MAP.KLV", bytes_of(testdata::level_file(terminal_level(0))));  // the star map's terminal
    }
    void write_galaxy() { write("PACS/STARS.DAT", bytes_of(testdata::galaxy_file(testdata::demo_galaxy()))); }
    // Walks into the doorway: the star map is up from about tick 200 on.
    static std::string walk_in() { return "60 key down Up\n100 key up Up\n"; }
    static std::string click_at(int tick, int x, int y, int hold = 2) {
        return std::to_string(tick) + " pointer-at " + std::to_string(x) + " " + std::to_string(y) + "\n" +
               std::to_string(tick + 2) + " button left down\n" + std::to_string(tick + 2 + hold) + " button left up\n";
    }
    static std::string key(int tick, const char* name) {
        return std::to_string(tick) + " key down " + name + "\n" + std::to_string(tick + 1) + " key up " + name + "\n";
    }
    static std::string capture(int tick, const std::string& name) {
        return std::to_string(tick) + " capture " + output(name) + "\n";
    }
    // A picture's pixel as 0xRRGGBB.
    static uint32_t pixel_of(const std::string& name, int x, int y) {
        int w = 0, h = 0;
        std::vector<uint32_t> p = read_png(output(name), w, h);
        return p.empty() ? 0xFFFFFFFFu : p[size_t(y * w + x)];
    }
};

TEST_F(StarMapRunTest, TheTerminalOpensTheMapWhichTurnsZoomsPicksAndFinds) {
    write_galaxy();
    std::string s = walk_in() + capture(300, "opened");
    // Rotate with the keys, zoom out holding the button for a while.
    s += "320 key down D\n340 key up D\n";
    s += click_at(360, 295, 440, 20);  // zoom out, held: repeats every frame
    s += capture(420, "rotated");
    // Pick a system by its name: Find, then the keys of V, E, Enter.
    s += click_at(440, 180, 390);
    s += key(460, "D") + key(464, "T") + key(468, "Enter");
    s += capture(480, "found");
    s += key(500, "Esc");
    s += capture(540, "back");
    EXPECT_EQ(run_until(560, s), 0) << out;
    const GameState& g = game_state();
    EXPECT_GT(g.map_distance, 300 + 60);  // the held button repeated
    EXPECT_EQ(g.map_yaw, (750 + 32 * 10) & 0x3FFF);
    EXPECT_GE(g.selected_system, 0);
    // The map's frame is blue; back in the interior it is gone.
    EXPECT_NE(pixel_of("opened", 5, 5), pixel_of("back", 5, 5));
}

TEST_F(StarMapRunTest, ACourseIsFlownHopByHopAndADestroyedSystemSaysSo) {
    auto galaxy = testdata::demo_galaxy();
    const int hero = 94;
    // The new campaign puts the hero's ship at the gate of the last link.
    int n = 0, last = -1;
    for (uint8_t l : galaxy[hero].links) {
        if (l == NO_LINK) continue;
        last = l;
        ++n;
    }
    ASSERT_GT(n, 0);
    galaxy[size_t(last)].ships = SHIPS_DESTROYED;
    write("PACS/STARS.DAT", bytes_of(testdata::galaxy_file(galaxy)));
    GameState& g = game_state();
    g.hero_system = hero;
    g.player_object = space_object_ref(0);
    const MapPoint& neighbour = COURSE_PANEL_POINTS[n][n];
    std::string s = walk_in();
    s += capture(290, "heading");
    s += click_at(300, neighbour.x, neighbour.y);  // head for the last neighbour's gate, where the ship is
    s += capture(380, "gauge");                    // the jump button lit up
    s += click_at(390, 500, 454);                  // jump
    s += capture(440, "jumped");
    EXPECT_EQ(run_until(460, s), 0) << out;
    EXPECT_EQ(g.hero_system, last);
    EXPECT_TRUE(g.difficulty & 0x80);
    EXPECT_NE(pixel_of("gauge", 520, 450), pixel_of("heading", 520, 450));
}

TEST_F(StarMapRunTest, TheEditorOpensOnAnEmptyGalaxyAndSavesWhatIsMade) {
    std::string s = walk_in() + capture(260, "editor-empty");
    // Three stars: a click into empty space, then Add.
    s += click_at(270, 200, 120) + click_at(280, 350, 35);
    s += click_at(290, 100, 200) + click_at(300, 350, 35);
    s += click_at(310, 250, 250) + click_at(320, 350, 35);
    // Drag the third with the right button.
    s += "330 pointer-at 250 250\n333 button right down\n336 pointer 10 -10\n340 button right up\n";
    // Link it to the other two.
    s += click_at(350, 470, 35) + click_at(360, 200, 120) + click_at(370, 100, 200) + click_at(380, 470, 35);
    // Name it: the keys of V, E, G, A.
    s += click_at(390, 400, 60) + key(400, "D") + key(404, "T") + key(408, "U") + key(412, "F") + key(416, "Enter");
    // Two ships and a base on map 12.
    s += click_at(430, 255, 387) + click_at(440, 271, 403) + click_at(450, 303, 435) + click_at(460, 245, 5);
    // Race 1, strength 7.
    s += click_at(470, 330, 415) + click_at(480, 450, 388) + click_at(490, 145, 5);
    s += click_at(500, 600, 430);  // save
    s += capture(520, "editor-made");
    s += key(530, "Esc");  // a campaign in the new galaxy: the star map
    s += capture(580, "editor-map");
    s += key(600, "Esc");
    EXPECT_EQ(run_until(640, s), 0) << out;
    std::string file = read("PACS/STARS.DAT");
    ASSERT_EQ(file.size(), 4 + 3 * 44u);
    StarSystem stars[3];
    std::memcpy(stars, file.data() + 4, sizeof stars);
    EXPECT_EQ(stars[0].x, 40);
    EXPECT_EQ(stars[0].z, 40);
    EXPECT_EQ(stars[2].x, 110);
    EXPECT_EQ(stars[2].z, -70);
    EXPECT_EQ(std::string(stars[2].name, 4), "VEGA");
    EXPECT_EQ(std::count(std::begin(stars[2].links), std::end(stars[2].links), 0), 1);
    EXPECT_EQ(std::count(std::begin(stars[2].links), std::end(stars[2].links), 1), 1);
    EXPECT_EQ(stars[2].ships, 0xF503u);
    EXPECT_EQ(stars[2].base_planet, 12);
    EXPECT_EQ(stars[2].race, 1);
    EXPECT_EQ(stars[2].enemy_strength, 7);
    EXPECT_NE(pixel_of("editor-map", 5, 5), pixel_of("editor-made", 5, 5));
}

TEST_F(StarMapRunTest, TheEditorsFindShowsWhatIsTyped) {
    std::string s = walk_in();
    s += click_at(270, 300, 465);  // find
    s += key(290, "D") + key(294, "T");
    s += capture(300, "editor-typing");
    s += key(310, "Enter");
    s += capture(330, "editor-found");
    EXPECT_EQ(run_until(340, s), 0) << out;
    // The typed letters in the field's ink while typing; the field cleared after.
    const testdata::Palette palette = testdata::game_palette();
    const uint8_t* ink = &palette[0x7C * 3];
    uint32_t ink_rgb = uint32_t(ink[0]) << 16 | uint32_t(ink[1]) << 8 | ink[2];
    auto inked = [&](const std::string& name) {
        int w = 0, h = 0, n = 0;
        std::vector<uint32_t> p = read_png(output(name), w, h);
        if (w != 640 || h != 480) return -1;
        for (int y = 455; y <= 476; ++y)
            for (int x = 234; x <= 425; ++x) n += p[size_t(y * w + x)] == ink_rgb;
        return n;
    };
    EXPECT_GT(inked("editor-typing"), 20);
    EXPECT_EQ(inked("editor-found"), 0);
}

}  // namespace
}  // namespace drune_test
