#include "demo_saves.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "pc/clib.h"
#include "pc/dos.h"
#include "pc/dpmi.h"
#include "pc/host/headless.h"
#include "pc/machine.h"
#include "platform/file_io.h"
#include "platform/interrupt_record.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "demo_program.h"
#include "world/campaign/galaxy_file.h"
#include "world/campaign/new_campaign.h"
#include "world/campaign/saved_games.h"
#include "world/interior/actors/hand_weapons.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/level/device_rooms.h"
#include "world/interior/level/segment_map.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/render/render_visibility.h"
#include "world/interior/render/view_mode.h"
#include "world/screens/game_menu.h"

namespace {

struct DemoSave {
    int slot;
    const char* what;
    int32_t hours_ago;  // before the demo's fixed time: the ages the menu ranks
    int32_t stasis_units;
    int32_t nova_parts;
    std::function<void(GameState&)> enter;
};

// The player's view at detail mode 0 with the hands, as the menu takes it.
void take_thumbnail(uint8_t* thumbnail) {
    view_mode = 0;
    apply_view_mode();
    begin_render();
    render_interior_view();
    draw_hand_weapons();
    const uint8_t* view = pc::lin(back_buffer, SCREEN_WIDTH * 400);
    for (int row = 0; row < THUMBNAIL_ROWS; ++row)
        for (int column = 0; column < THUMBNAIL_WIDTH; ++column)
            thumbnail[row * THUMBNAIL_WIDTH + column] = view[row * 4 * SCREEN_WIDTH + column * 4];
}

// A DOS time stamp `hours_ago` before 14 December 2026, 20:00.
void set_save_time(int slot, int32_t hours_ago) {
    pc::DosResult opened = pc::dos_open(save_slot_path(slot).text, pc::kDosRead);
    if (!opened.ok) throw std::runtime_error("a demo save cannot be opened");
    int32_t hour = 20 - hours_ago % 24, day = 14 - hours_ago / 24;
    if (hour < 0) hour += 24, day -= 1;
    auto date = static_cast<uint16_t>(((2026 - 1980) << 9) | (12 << 5) | day);
    auto time = static_cast<uint16_t>(hour << 11);
    pc::dos_set_file_time(static_cast<uint16_t>(opened.value), date, time);
    pc::dos_close(static_cast<uint16_t>(opened.value));
}

constexpr int DAMAGED_SLOT = 5;

// The game's DOS layer finds a save whatever the case of its name.
bool slot_taken(int slot) {
    pc::DosResult opened = pc::dos_open(save_slot_path(slot).text, pc::kDosRead);
    if (!opened.ok) return false;
    pc::dos_close(static_cast<uint16_t>(opened.value));
    return true;
}

void save(const DemoSave& s) {
    GameState& g = game_state();
    s.enter(g);
    g.stasis_units = s.stasis_units;
    g.nova_parts = s.nova_parts;
    static uint8_t thumbnail[THUMBNAIL_SIZE];
    take_thumbnail(thumbnail);
    if (const char* why = write_saved_game(s.slot, thumbnail))
        throw std::runtime_error(std::string("the save on ") + s.what + " cannot be written: " + why);
    set_save_time(s.slot, s.hours_ago);
}

}  // namespace

void write_demo_saves(const std::filesystem::path& root) {
    pc::Config config;
    config.root = root;
    pc::boot(config, std::make_unique<pc::HeadlessHost>());
    pc::console_capture(true);
    lowmem_setup();
    pc::DosBlock block = pc::dpmi_alloc_dos(static_cast<uint16_t>(BASE_MEMORY_SIZE / 16));
    back_buffer = pc::real_address(block.segment, 0);
    level_buffer = pc::malloc(LEVEL_BUFFER_SIZE);
    sine_table = pc::program_data(SINE_FILE_SIZE);
    palette_picture = sine_table + PALETTE_PICTURE_OFFSET;
    uint32_t size = 0;
    if (read_file_checked("PACS\\DUM_SINE.BIN", pc::lin(sine_table, SINE_FILE_SIZE), SINE_FILE_SIZE, SINE_FILE_SIZE,
                          &size))
        throw std::runtime_error("PACS\\DUM_SINE.BIN cannot be read");
    build_shade_table();
    std::memset(resource_slots, 0, sizeof resource_slots);
    pool_init();
    std::strcpy(texture_path_buffer, "TEXAS\\TEMPTEX.TEX");
    if (const char* why = load_stars_file()) throw std::runtime_error(std::string("the galaxy: ") + why);
    create_monster_swap();
    // The saves carry the demo's route of the Dark Beings, as its program
    // image starts every campaign with it.
    program_constants() = demo_program_constants();
    GameState& g = game_state();
    const auto& route = program_constants().default_dark_beings_route;
    std::copy(route.begin(), route.end(), g.dark_beings_route);
    g.player_object = space_object_ref(0);
    g.space_objects[0].type = LEVEL_KIND_HERO_SHIP;
    g.object_high_water = 8;
    load_interior_resources();

    const DemoSave saves[] = {
        {0, "a planet base", 30, 1, 0b0001,
         [](GameState& s) {
             s.hero_system = 14;
             s.teleport_target = -17;
             load_base_map(17);
         }},
        {1, "a Varg deck", 5, 2, 0b0011,
         [](GameState& s) {
             s.hero_system = 73;
             s.space_objects[7].type = 5;
             s.space_objects[7].seed = 120;
             s.teleport_target = static_cast<int32_t>(space_object_ref(7));
             load_ship_map(5);
             s.level_kind = 5;
         }},
        {2, "the Didoz Uraz", 1, 5, 0b1111,
         [](GameState& s) {
             s.hero_system = 1;
             s.teleport_target = 13;
             load_ship_map(13);
             s.level_kind = 12;
         }},
        {3, "the hero's ship at home, armed for remote warfare", 0, 0, 0,
         [](GameState& s) {
             // A new campaign on the start map, as the game begins one...
             s.level_kind = LEVEL_KIND_HERO_SHIP;
             s.teleport_target = 0;
             load_level_file("MAP.KLV");
             s.texture_file_name = texture_name_address("TEXAS\\SHAALTEX.TEX");
             set_texture_file(s.texture_file_name);
             load_level_textures();
             init_level_state();
             link_monsters_to_segments();
             load_monster_sprites();
             new_campaign();
             // ...after the hero took the disabler, the damager and two
             // devices for the hold from the decks of beaten ships.
             SpaceObject* hero = space_object(s.player_object);
             if (hero == nullptr) throw std::runtime_error("the new campaign has no hero's ship");
             hero->slots[SLOT_DISABLER] = {8, 0, DEVICE_CHARGED, 0};
             hero->slots[SLOT_DAMAGER] = {4, 0, DEVICE_CHARGED, 0};
             for (int32_t& kind : s.hold_kinds) kind = -1;
             s.hold_kinds[HOLD_PLACES - 1] = SLOT_SCANNER;
             s.hold_devices[HOLD_PLACES - 1] = {4, 0, DEVICE_CHARGED, 0};
             s.hold_kinds[HOLD_PLACES - 2] = SLOT_DECLOAKER;
             s.hold_devices[HOLD_PLACES - 2] = {2, 0, DEVICE_CHARGED, 0};
             level_ship = s.player_object;
             load_device_slots(0);
         }},
    };
    // A slot that holds a file keeps it: it may be a game the player saved,
    // and the demo folder is written again on every start of the play command.
    // First a save cut short, as a full disk left files before saves were
    // atomic: the planet base's, written whole, then cut in half.
    if (!slot_taken(DAMAGED_SLOT)) {
        DemoSave cut = saves[0];
        cut.slot = DAMAGED_SLOT;
        save(cut);
        const std::filesystem::path file = root / "OLD_ONES" / "KLVSAVE5.SAV";
        std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    }
    for (const DemoSave& s : saves)
        if (!slot_taken(s.slot)) save(s);
    (void)file_delete(MONSDATA_FILE);  // the game makes its own
    pc::shutdown();
}
