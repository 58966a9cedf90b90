// The demo game's maps and resources on a fresh PC with an actor store, a
// hero's ship and a small galaxy: enough to save and load games without the
// menu's screen.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/interrupt_record.h"
#include "platform/text.h"
#include "platform/video.h"
#include "testdata/font.h"
#include "world/campaign/saved_games.h"
#include "world/interior/level/level_loading.h"
#include "world/screens/game_menu.h"
#include "world_fixture.h"

namespace drune_test {

class SavedGamesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        write_demo_game();
        std::filesystem::create_directories(root_ / "OLD_ONES");
        create_monster_swap();
        GameState& g = game_state();
        g.player_object = space_object_ref(0);
        g.space_objects[0].type = 13;
        g.star_count = 3;
        const char* names[] = {"ALPHA           ", "BETA            ", "GAMMA           "};
        for (int i = 0; i < 3; ++i) std::memcpy(g.star_table[i].name, names[i], 16);
        g.hero_system = 1;
        menu = MenuState{};
        std::memset(thumbnail, 0, sizeof thumbnail);
        for (uint32_t i = 0; i < THUMBNAIL_SIZE; ++i) thumbnail[i] = static_cast<uint8_t>(i * 7);
    }

    void load_fonts() {
        static const auto* files = new std::vector<std::vector<uint8_t>>{
            testdata::game_font(testdata::GameFont::Large12x22), testdata::game_font(testdata::GameFont::Medium7x12),
            testdata::game_font(testdata::GameFont::Small)};
        for (int f = 0; f < 3; ++f) {
            fonts[f] = pc::malloc(static_cast<uint32_t>((*files)[f].size()));
            std::memcpy(pc::lin(fonts[f], static_cast<uint32_t>((*files)[f].size())), (*files)[f].data(),
                        (*files)[f].size());
            font_sizes[f] = static_cast<uint32_t>((*files)[f].size());
        }
    }

    // The game, as far as a save holds it: state block, level buffer, actor store.
    std::string game_bytes() {
        std::string bytes(reinterpret_cast<const char*>(&game_state()), sizeof(GameState));
        bytes.append(reinterpret_cast<const char*>(pc::lin(level_buffer, LEVEL_BUFFER_SIZE)), LEVEL_BUFFER_SIZE);
        return bytes + read("MONSDATA.TMP");
    }
    static std::string slot_file(int slot, const char* extension = "SAV") {
        return std::string("OLD_ONES/KLVSAVE") + std::to_string(slot) + "." + extension;
    }
    std::string save_into(int slot) {
        const char* why = write_saved_game(slot, thumbnail);
        EXPECT_EQ(why, nullptr) << why;
        return read(slot_file(slot));
    }
    // Reads and installs a slot; null or the reason it was refused.
    const char* load_from(int slot) {
        auto image = std::make_unique<SaveFile>();
        const char* why = read_saved_game(slot, *image);
        return why ? why : install_saved_game(*image);
    }

    uint8_t thumbnail[THUMBNAIL_SIZE];
};

// The first offset at which two byte strings differ, -1 when they are equal:
// what a failing comparison of whole files reports.
inline int64_t first_difference(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<int64_t>(i);
    return a.size() == b.size() ? -1 : static_cast<int64_t>(n);
}

}  // namespace drune_test
