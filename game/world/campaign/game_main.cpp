/*
 * Runs the platform set-up in a fixed order, shows the start picture and the intro, sets up the
 * level and hands control to run_flow, which never returns. run_flow asks enter_level, run_level,
 * restart_level, lose_game and win_game in turn, each returning the next FlowEntry; code deep
 * inside a frame can switch entry at once by calling level_enter, game_won and the rest, which
 * throw FlowJump back to the loop's catch. run_level repeats interior_frame until health is 0,
 * then plays the death sequence; losing and winning both end in new_game_reset and LevelRestart.
 * Frames share the GameState block and the three view globals below.
 */
#include "world/campaign/game_main.h"

#include <climits>
#include <cstdlib>

#include "world/screens/space_screens.h"
#include "platform/anim_streams.h"
#include "platform/cd_access.h"
#include "world/screens/cinematics.h"
#include "world/texts.h"
#include "world/screens/game_menu.h"
#include "world/screens/bridge_screen.h"
#include "world/space/boarding.h"
#include "world/interior/actors/player_controls.h"
#include "world/interior/actors/hand_weapons.h"
#include "world/interior/actors/health_step.h"
#include "pc/dpmi.h"
#include "pc/pump.h"
#include "platform/ilbm_pictures.h"
#include "platform/interrupt_record.h"
#include "platform/joystick.h"
#include "platform/memory_pool.h"
#include "platform/primitives.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/program_image.h"
#include "world/campaign/game_state.h"
#include "world/campaign/new_campaign.h"
#include "world/interior/level/level_loading.h"
#include "world/interior/level/level_map.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/actors/player_movement.h"
#include "world/interior/level/segment_map.h"
#include "world/interior/render/render_visibility.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/terminal_screens.h"
#include "world/interior/level/sector_animation.h"
#include "world/interior/render/view_mode.h"
#include "world/interior/level/device_rooms.h"
#include "world/interior/render/view_fades.h"
#include "world/screens/item_found_dialog.h"
#include "world/screens/automap_screen.h"

// Raised once per interior frame; masks of its low bits pace the ability drain (every 4th or 8th
// frame) and intruder updates (every 8th), and its low 5 bits drive the alert blink.
uint32_t view_frame_counter = 0;
// The pose of the last frame whose camera moved; force_view_redraw spoils its heading so that the
// next comparison fails.
ViewPose last_view_pose;
// Set only by interior_frame: 0 in a frame with the same pose as the last, -1 when the pose
// changed.
int32_t view_moved = 0;

namespace {

constexpr uint8_t kVideoInterrupt = 0x10;
constexpr uint8_t kMouseInterrupt = 0x33;
constexpr uint8_t kSystemInterrupt = 0x15;
constexpr uint16_t kMouseInstalled = 0xFFFF;
constexpr int kObjectListLimit = MAX_SPACE_OBJECTS;  // a damaged list cannot loop for ever
// teleport_pad accepts only objects whose type is below this value.
constexpr int32_t kHeroShipType = 13;
constexpr uint8_t kAlertColour = 46;
// The alert blink colours run from 48 to 63 (alert_blink_colour).
constexpr uint8_t kBlinkBase = 48;

// The throw unwinds every frame between the caller and run_flow's catch, which then continues from
// `entry`.
[[noreturn]] void jump(FlowEntry entry) { throw FlowJump{entry}; }

// Waits with pc::wait between polls until key_pop yields a key; the key itself is dropped.
void wait_for_key() {
    uint8_t key;
    while (!key_pop(&key)) pc::wait();
}

// A picture that cannot be shown ends the run naming it; a damaged one is
// shown as far as it unpacks.
void show_picture_or_end(int n) {
    if (!show_picture(n)) exit_refusing_file("Picture", PICTURE_FILES[n], picture_problem(n));
}

// The record of sector s of the level in play, or 0.
LevelSector* sector_record(int32_t s) {
    // Negative or out-of-range sectors give null. Otherwise the table holds one 32-bit address per
    // sector: s = 3 reads the address at sector_table + 12 and views the record there.
    if (s < 0 || static_cast<uint32_t>(s) >= level_header.sector_count) return nullptr;
    return pc::at<LevelSector>(*pc::at<uint32_t>(level_header.sector_table + 4 * static_cast<uint32_t>(s)));
}

// A signed 7-bit push value: bytes 64..127 stand for p - 128.
int32_t push_value(uint8_t byte) {
    // Bit 7 is ignored: 0x20 gives 32, 0x50 (80) gives -48, 0xC5 drops to 0x45 (69) and gives -59.
    int32_t p = byte & 0x7F;
    return p >= 64 ? p - 128 : p;
}

bool ability_running(int timer) { return game_state().ability_timers[timer] != 0; }

void reset_frame_timing() {
    // Clears the last key and tick count, then arms the shared countdown with LEVEL_WARM_UP_TICKS
    // and spins until it reads 0.
    SharedIrqRecord& r = irq_record();
    r.last_key = 0;
    r.ticks = 0;
    r.countdown = LEVEL_WARM_UP_TICKS;
    // The wait draws random numbers meanwhile, so the sequence the level
    // then sees depends on how long the set-up took.
    while (r.countdown != 0) {
        random8();
        pc::wait();
    }
}

void teleport_pad() {
    GameState& g = game_state();
    int32_t target = g.teleport_target;
    // Target 0, or the hero's own ship, means there is nowhere to go. A negative target is minus a
    // base index: -3 loads base map 3.
    if (target == 0 || static_cast<uint32_t>(target) == g.player_object) return;
    if (target < 0) {
        fade_view_out();
        load_base_map(-target);
        fade_view_in();
        return;
    }
    // Walks the space-object chain from the hero's ship through the next links, at most
    // kObjectListLimit steps. If no object of the chain has the target's reference and a type
    // below kHeroShipType, the pad does nothing.
    if (g.teleport_candidates == 0) return;
    int32_t index = space_object_index(g.player_object);
    for (int steps = 0; index >= 0 && index < MAX_SPACE_OBJECTS && steps < kObjectListLimit; ++steps) {
        SpaceObject& object = g.space_objects[index];
        if (object.type < kHeroShipType && space_object_ref(index) == static_cast<uint32_t>(target)) {
            release_object_refs(static_cast<uint32_t>(target));
            // level_kind takes the ship's type before its map loads, and the target's device slots
            // load only after the map.
            g.level_kind = object.type;
            fade_view_out();
            load_ship_map(object.type);
            fade_view_in();
            load_device_slots(static_cast<uint32_t>(target));
            g.pad_countdown = 0;
            return;
        }
        index = object.next;
    }
}

void next_deck_pad() {
    GameState& g = game_state();
    fade_view_out();
    // Deck 13 steps to 14. From 14 the counter reaches DIDOZ_URAZ_WON and game_won throws to the
    // flow loop, so no map loads after the fade-out.
    g.teleport_target += 1;
    if (g.teleport_target == DIDOZ_URAZ_WON) game_won();
    // A ship reference: the hero stands on the first deck of the Didoz Uraz.
    if (g.teleport_target > DIDOZ_URAZ_WON) g.teleport_target = DIDOZ_URAZ_FIRST_DECK;
    load_ship_map(g.teleport_target);
    fade_view_in();
}

void home_pad() {
    fade_view_out();
    load_base_map(0);
    fade_view_in();
    // The target goes back to 0 only after the base map has loaded.
    game_state().teleport_target = 0;
}

void pads(const LevelSector& sector) {
    GameState& g = game_state();
    uint16_t type = sector.room_type;
    // Leaving the pads resets the count. On a pad, the first frame arms 40, the next 40 frames
    // count down to 0, and the 41st frame on the pad fires it. The count is then 0, so staying on
    // the pad arms it again.
    if (type != ROOM_TELEPORT_PAD && type != ROOM_NEXT_DECK_PAD && type != ROOM_HOME_PAD) {
        g.pad_countdown = 0;
        return;
    }
    if (g.pad_countdown == 0) {
        g.pad_countdown = PAD_FRAMES;
        return;
    }
    if (--g.pad_countdown != 0) return;
    if (type == ROOM_TELEPORT_PAD)
        teleport_pad();
    else if (type == ROOM_NEXT_DECK_PAD)
        next_deck_pad();
    else
        home_pad();
}

void render_view() {
    GameState& g = game_state();
    // view_bob may move the camera height; it is restored after drawing, so the bob changes the
    // picture but not the hero's height.
    int32_t kept = g.player_height;
    view_bob();
    begin_render();
    render_interior_view();
    g.player_height = kept;
}

void floor_push() {
    GameState& g = game_state();
    // Outside every sector there is no floor record and no push.
    if (g.current_sector == -1) return;
    Storey storey;
    clearance_ok(g.current_sector, g.player_height + g.eye_height, &storey);
    // The storey at eye level gives the push; each 7-bit value is scaled by 4, x taken away and y
    // added. A push_x byte of 0x7E (-2) adds 8 to motion_remainder[0].
    motion_remainder[0] -= 4 * push_value(storey.record->push_x);
    motion_remainder[1] += 4 * push_value(storey.record->push_y);
}

// One frame of the interior, steps 1 to 8; false when the hero is dead.
bool interior_frame() {
    GameState& g = game_state();
    // Each frame is paced at TICKS_PER_FRAME before anything else, so the pose test below compares
    // against the last frame that moved.
    pace_frame(TICKS_PER_FRAME);
    view_frame_counter += 1;
    view_moved = 0;
    ViewPose pose{g.player_x, g.player_height, g.player_y, g.player_heading};
    if (pose.x != last_view_pose.x || pose.camera_level != last_view_pose.camera_level || pose.y != last_view_pose.y ||
        pose.heading != last_view_pose.heading) {
        last_view_pose = pose;
        view_moved = -1;
    }

    // Difficulty 0 (low 7 bits) gives mask 3, so while ability 0 or 2 runs pending damage drops on
    // frames 4, 8, 12…; any other difficulty drops it only every 8th frame.
    uint32_t mask = (g.difficulty & 0x7F) == 0 ? 3 : 7;
    if ((view_frame_counter & mask) == 0 && (ability_running(0) || ability_running(2))) g.pending_damage -= 1;

    // The sector's damage is added unless ability 0 runs. Outside any sector the view is cleared
    // and the pads are skipped, so their countdown is kept as it was.
    if (LevelSector* sector = g.current_sector == -1 ? nullptr : sector_record(g.current_sector)) {
        if (!ability_running(0)) g.pending_damage += sector->damage;
        pads(*sector);
    } else {
        clear_view();
    }

    render_view();

    hud_weapons_frame();
    tick_ability_timers();
    update_frame_time();
    draw_status_message();
    update_health();
    draw_alert_line();
    present_frame();
    player_controls();
    animate_sectors();
    update_monsters();
    if ((view_frame_counter & 7) == 0) update_intruders();
    settle_player_height();
    flow_field_tick();
    collect_pickup();
    cd_jukebox_check();

    // The floor push comes last, after movement and the height have settled, and acts on the next
    // frame's motion.
    floor_push();
    // Health 0 ends run_level's loop; a pad jump or game_won leaves through run_flow's catch
    // instead.
    return g.health != 0;
}

void death_sequence() {
    GameState& g = game_state();
    // Outside every sector there is no floor to sink to: the sequence ends at once.
    if (const LevelSector* sector = sector_record(g.current_sector)) {
        do {
            // Each frame is paced at DEATH_FRAME_TICKS and lowers the camera by DEATH_SINK_STEP
            // until it reaches the floor: from 100 to a floor of 120 takes 5 frames. At least one
            // frame is always drawn.
            pace_frame(DEATH_FRAME_TICKS);
            begin_render();
            render_interior_view();
            draw_hand_weapons();
            tick_ability_timers();
            present_frame();
            animate_sectors();
            update_monsters();
            g.player_height += DEATH_SINK_STEP;
        } while (g.player_height < sector->floor_height);
    }
    // Interior resources are released whether or not the hero sank.
    release_interior_resources();
}

void new_game_reset() {
    GameState& g = game_state();
    // Music stops and the palette fades before the map is reloaded and the interior resources are
    // dropped.
    play_music(-1);
    fade_palette_out();

    g.level_kind = LEVEL_KIND_HERO_SHIP;
    // The buffer then holds file offsets again, relocated once below; a map
    // that cannot be read ends the run.
    load_level_file("MAP.KLV");
    automap_compute_bounds();

    release_resource_set(SHIP_SCREEN_SET);
    free_texture_block();
    release_interior_resources();

    g.texture_file_name = texture_name_address("TEXAS\\SHAALTEX.TEX");
    set_texture_file(g.texture_file_name);

    init_level_state();
    link_monsters_to_segments();

    restore_star_table();
    new_campaign();
    // level_ship reads player_object after new_campaign has run, so it takes the new campaign's
    // ship.
    level_ship = g.player_object;
    load_device_slots(0);

    reset_hand_weapons();
    item_dialog_choice = 1;
    // Every hold place is empty (-1), as in a fresh program.
    for (int32_t& cell : g.hold_kinds) cell = -1;
    build_ability_list();

    create_monster_swap();

    for (int32_t& t : g.ability_timers) t = 0;
    // Energy and health come from the reset values. Health 101 shows as 100 after the first health
    // step, and pending_damage 1 gives that step something to apply.
    g.energy = program_constants().reset_energy;
    g.health = RESET_HEALTH;
    g.pending_damage = 1;
    g.map_darkness = 0;
    g.teleport_selection = 0;
    g.nova_parts = 0;
    g.stasis_units = 0;
    g.remembered_throttle = 0x80;
    g.time_factor = 1;
    time_factor_choice = 1;
    g.autofire_armed = 1;
    g.difficulty = 0;

    // Loaded last, once the texture file and level state are set.
    load_interior_resources();
}

FlowEntry enter_level() {
    GameState& g = game_state();
    cd_play_random_track();
    // View mode 3 keeps the current video mode.
    if (view_mode != 3) svga_set_mode();
    apply_game_palette();
    // joystick_off comes from game_main's first step, when the joystick did not answer.
    if (!joystick_off) joystick_calibrate();
    int32_t segment = locate_player_segment();
    g.current_segment = segment;
    g.current_sector = -1;
    // With no segment, the sector stays -1 and the old segment reference is kept. Otherwise the
    // sector is the low 10 bits of the segment's field: 0x1405 gives sector 5.
    if (segment >= 0) {
        g.current_segment_ref = *pc::at<uint32_t>(level_header.segment_table + 4 * static_cast<uint32_t>(segment));
        g.current_sector = pc::at<LevelSegment>(g.current_segment_ref)->sector & 0x3FF;
    }
    settle_player_placement();
    // The settled camera height becomes the standing level.
    g.standing_level = g.player_height;
    return FlowEntry::LevelRun;
}

FlowEntry run_level() {
    build_flow_field();
    apply_view_mode();
    begin_render();
    // Timing is reset right before the first frame, so the warm-up's random draws come last in the
    // set-up.
    reset_frame_timing();
    while (interior_frame()) {
    }
    death_sequence();
    // Reached only by death; every other way out of the loop is a FlowJump.
    return FlowEntry::GameLost;
}

FlowEntry restart_level() {
    svga_set_mode();
    apply_game_palette();
    input_flush();
    cd_play_random_track();
    game_menu();
    // Goes straight to LevelRun, so enter_level's segment lookup does not run again after the
    // menu.
    return FlowEntry::LevelRun;
}

FlowEntry lose_game() {
    anim_shutdown();
    show_picture_or_end(PICTURE_GAME_LOST);
    pool_free(picture_handle);
    picture_handle = 0;
    input_flush();
    play_music(5);
    SharedIrqRecord& r = irq_record();
    r.flip_request = 0xFFFF;
    // The picture shows for up to GAME_LOST_TICKS ticks of the shared countdown, or until a key,
    // while the music keeps being serviced.
    r.countdown = GAME_LOST_TICKS;
    uint8_t key;
    while (!key_pop(&key) && r.countdown != 0) {
        service_music();
        pc::wait();
    }
    new_game_reset();
    return FlowEntry::LevelRestart;
}

FlowEntry win_game() {
    SharedIrqRecord& r = irq_record();
    r.busy = 0xFF;
    play_music(6);
    show_picture_or_end(PICTURE_VICTORY);
    play_victory_cinematic();  // frees the picture
    // Unlike the first picture, a second picture that cannot be shown is simply skipped, and its
    // handle is freed only when it was shown.
    if (show_picture(PICTURE_VICTORY_2)) {
        pool_free(picture_handle);
        picture_handle = 0;
    }
    input_flush();
    // The wait for a key has no time limit.
    wait_for_key();
    // The pictures kept the pointer and the page flips off; the menu that
    // follows needs them.
    r.busy = 0;
    r.flip_request = 0;
    new_game_reset();
    return FlowEntry::LevelRestart;
}

[[noreturn]] void run_flow(FlowEntry first) {
    FlowEntry next = first;
    for (;;) {
        // Only FlowJump is caught; since the try is inside the loop, each jump restarts the chosen
        // entry from this stack level.
        try {
            switch (next) {
            case FlowEntry::LevelEnter: next = enter_level(); break;
            case FlowEntry::LevelRun: next = run_level(); break;
            case FlowEntry::LevelRestart: next = restart_level(); break;
            case FlowEntry::GameLost: next = lose_game(); break;
            case FlowEntry::GameWon: next = win_game(); break;
            }
        } catch (const FlowJump& j) {
            next = j.entry;
        }
    }
}

bool joystick_answers() {
    pc::Regs regs;
    // Calls the system interrupt with AH 0x84 and DX 1; a clear carry counts as an answer.
    regs.set_ah(0x84);
    regs.set_dx(1);
    pc::int386(kSystemInterrupt, regs);
    return !regs.carry();
}

}  // namespace

void level_setup() {
    // Also run by game_main's step 16. level_ship is taken from player_object after
    // init_level_state.
    apply_view_mode();
    build_doubling_table();
    init_level_state();
    link_monsters_to_segments();
    level_ship = game_state().player_object;
    load_device_slots(0);
    // The two variants alternate; the second call's stays.
    build_shade_table();
    build_shade_table();
    build_ability_list();
    create_monster_swap();
}

// No pose has this heading: the next frame's change test finds a move.
void force_view_redraw() { last_view_pose.heading = INT32_MIN; }

// Each entry throws, so nothing after a call to one of them runs.
void level_enter() { jump(FlowEntry::LevelEnter); }
void level_run() { jump(FlowEntry::LevelRun); }
void level_restart() { jump(FlowEntry::LevelRestart); }
void game_lost() { jump(FlowEntry::GameLost); }
void game_won() { jump(FlowEntry::GameWon); }

uint8_t alert_blink_colour(uint32_t frame_counter) {
    int32_t t = static_cast<int32_t>(frame_counter & 31);
    // t = frame mod 32, with 0 moved to 1: frames 0, 1 and 31 give 63, frame 16 gives 48, and the
    // colour falls and rises once every 32 frames.
    if (t == 0) t = 1;
    return static_cast<uint8_t>(kBlinkBase + std::abs(t - 16));
}

void draw_alert_line() {
    GameState& g = game_state();
    // Shown only on the hero's ship, and only while the count is not 0.
    if (g.level_kind != LEVEL_KIND_HERO_SHIP || g.intruder_count == 0) return;
    set_font(view_row_width == 640 ? FONT_12X22 : FONT_SMALL);
    const char* text;
    if (g.intruder_count > 0) {
        text_state.ink = alert_blink_colour(view_frame_counter);
        text = INTRUDER_ALERT_TEXTS.aboard;
    } else {
        // A negative count shows the steady gone text and steps by one toward 0 each frame it is
        // drawn: -5 shows it for five frames.
        g.intruder_count = static_cast<int8_t>(g.intruder_count + 1);
        text_state.ink = kAlertColour;
        text = INTRUDER_ALERT_TEXTS.gone;
    }
    // Centred across the row, with its top one font height above the view's bottom.
    int32_t x = (view_row_width - text_width(text)) / 2;
    c_print_text_at(text, x, current_view.height - font_height());
}

int game_main(int, char**) {
    // 1
    if (!joystick_answers())
        joystick_off = 1;
    else
        ask_joystick_use();
    // 2
    doubling_table = (doubling_table + 255) & ~255u;
    // 3
    lowmem_setup();
    // 4
    pc::Regs regs;
    regs.set_ah(0x0F);
    pc::int386(kVideoInterrupt, regs);
    // The mode reported in AL is kept as entry_video_mode.
    entry_video_mode = regs.al();
    // 5
    game_result = 1;
    // The registers are cleared, so nothing from the video call reaches the mouse call.
    regs = pc::Regs{};
    regs.set_ax(0);
    pc::int386(kMouseInterrupt, regs);
    if (regs.ax() != kMouseInstalled) exit_to_dos_after_key_restore();
    // 6
    game_result = 2;
    if (svga_detect() == 0) exit_to_dos_after_key_restore();
    // 7. Without the kit's timer no frame could ever be paced: the run ends
    // with its own message. The keyboard is not hooked yet, so no key could
    // end a wait here: it leaves at once.
    if (sound_startup() != 0) {
        game_result = GAME_RESULT_NO_TIMER;
        exit_to_dos_after_key_restore();
    }
    // 8
    key_install();
    // 9
    game_result = 0;
    // The keyboard is hooked by now, so the key wait here can end.
    if (reserve_base_memory() != 0) {
        input_flush();
        wait_for_key();
        exit_to_dos();
    }
    // 10: the shade table lies behind the back buffer in the same block (shade_table()).
    // 11
    show_picture_or_end(PICTURE_START);
    // 12, 13
    cd_cache_anim_dirs();
    // The campaign is created before level_setup reads its hero ship.
    new_campaign();
    // 14
    saved_row_width = view_row_width;
    build_doubling_table();
    // 15
    play_intro_cinematic();
    svga_set_mode();
    apply_game_palette();
    // 16
    level_setup();
    return_to_interior_view();
    // run_flow never returns, so game_main never returns its int.
    run_flow(FlowEntry::LevelEnter);
}
