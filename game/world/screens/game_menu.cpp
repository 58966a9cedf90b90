/*
 * Runs the in-game menu over the interior view. On entry it renders the scene at detail mode 0,
 * keeps one pixel in four of it as a thumbnail in pool memory, and draws the menu screen: eight
 * save slots, the picture of the game in play, detail buttons, volume sliders and difficulty
 * buttons. redraw_menu rebuilds all of it from the packed background and rescans every slot file,
 * so it also runs after each dialog. Each frame drains the keys, dispatches one click by hot zone
 * through MENU_HANDLERS, steps the button glow, and presents only when something changed. Esc or
 * Space ends the menu through close_menu, which frees the thumbnail and restores the interior
 * view.
 */
#include "world/screens/game_menu.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "pc/machine.h"
#include "pc/pump.h"
#include "platform/file_io.h"
#include "platform/ilbm_pictures.h"
#include "platform/image_banks.h"
#include "platform/interrupt_record.h"
#include "platform/pair_packed.h"
#include "platform/primitives.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "pc/clib.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/game_main.h"
#include "platform/cd_access.h"
#include "world/interior/actors/hand_weapons.h"
#include "world/interior/level/resource_sets.h"
#include "world/interior/render/render_visibility.h"
#include "world/interior/render/view_mode.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/terminal_screens.h"
#include "world/texts.h"

// The menu's shared state: the chosen slot (-1 for none), each slot's scan result, the header on
// show, the thumbnail's pool handle and the button glow counters.
MenuState menu{};
// Slider levels from 0 to 255; set_volumes halves them for music and effects and gives the CD the
// full value.
int32_t music_level = 128;
int32_t effects_level = 128;

namespace {

constexpr uint8_t SC_ESC = 0x01;
constexpr uint8_t SC_SPACE = 0x39;
constexpr uint8_t SC_F2 = 0x3C;
constexpr uint16_t MENU_FRAME_TICKS = 3;

constexpr int32_t VIEW_WIDTH = 640;
constexpr int32_t VIEW_ROWS = 400;
// The thumbnail keeps one pixel in four each way of the 640-wide rendered view.
constexpr int32_t THUMBNAIL_STEP = 4;
struct Point {
    int32_t x, y;
};
constexpr Point GAME_PICTURE = {428, 28};
constexpr Point GAME_FRAME = {424, 24};
constexpr int32_t GAME_FRAME_WIDTH = 167;
constexpr int32_t GAME_FRAME_HEIGHT = 107;
constexpr uint8_t GAME_FRAME_SUBJECT = 0x7C;

// The information area and its fields.
constexpr int32_t INFO_LEFT = 404, INFO_RIGHT = 547, INFO_TOP = 178, INFO_BOTTOM = 202;
constexpr Point INFO_TYPE = {405, 178};
constexpr Point INFO_SYSTEM = {405, 191};
constexpr int32_t INFO_WIDTH = 142;
constexpr Point INFO_NOVA = {600, 178};
constexpr Point INFO_STASIS = {600, 192};
constexpr uint8_t INFO_TYPE_INK = 0x8C, INFO_SYSTEM_INK = 0x2A, INFO_COUNT_INK = 0x3D, INFO_COUNT_BACKGROUND = 0xF0;

constexpr uint8_t DETAIL_CURRENT = 0x3F, DETAIL_OTHER = 0x98;
constexpr int MUSIC_SLIDER = 5, EFFECTS_SLIDER = 6;
constexpr int32_t SLIDER_ORIGIN = 476, SLIDER_SPAN = 80;

// The dialog picture of the device-icon bank, its places and answer fields.
constexpr uint32_t DIALOG_IMAGE = 26;
constexpr Point QUIT_DIALOG = {392, 400};
constexpr Point QUIT_QUESTION_AT = {408, 408};
constexpr Point CONFIRM_DIALOG = {392, 108};
constexpr Point CONFIRM_QUESTION_AT = {405, 116};
constexpr int32_t QUESTION_WIDTH = 204;
constexpr uint8_t QUESTION_INK = 0x3D;
constexpr int32_t QUIT_ANSWER_TOP = 430, QUIT_ANSWER_LEFT = 392;
constexpr int32_t CONFIRM_ANSWER_TOP = 140, CONFIRM_ANSWER_LEFT = 100;
constexpr int32_t ANSWER_GO_ON = 456, ANSWER_END = 555;

constexpr uint8_t BUTTON_HUE = 0x20;
constexpr int32_t QUIT_HOVER_X = 392, QUIT_HOVER_Y = 440;

uint32_t offset_of(int32_t x, int32_t y) { return static_cast<uint32_t>(y) * SCREEN_WIDTH + static_cast<uint32_t>(x); }
uint8_t* pixel(int32_t x, int32_t y) { return pc::lin(back_buffer + offset_of(x, y)); }

// Slots sit in two columns of four: slot 5 gives x = 28 + 172 = 200 and y = 24 + 112*2 = 248, four
// pixels inside its hot zone {196, 363, 244, 351}.
Point slot_picture(int slot) { return {28 + 172 * (slot & 1), 24 + 112 * (slot / 2)}; }

// Both edges are inclusive, so each row is right - left + 1 bytes.
void fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
    for (int32_t y = top; y <= bottom; ++y) std::memset(pixel(left, y), colour, static_cast<size_t>(right - left + 1));
}

void frame_rect(const HotZone& z, uint8_t colour) {
    draw_colour = colour;
    draw_rect(z.x_min, z.y_min, z.x_max - z.x_min, z.y_max - z.y_min);
}

void print_centred(const char* text, Point at, int32_t width, uint8_t ink) {
    text_state.ink = ink;
    text_state.background = 0;
    // Centres the text in the field: a 100-pixel text in the 142-wide field at x 405 starts at 405
    // + 21 = 426.
    c_print_text_at(text, at.x + (width - text_width(text)) / 2, at.y);
}

void draw_game_picture() {
    const uint8_t* thumbnail = pc::lin(pool_address(menu.thumbnail), THUMBNAIL_SIZE);
    for (int32_t row = 0; row < THUMBNAIL_ROWS; ++row)
        std::memcpy(pixel(GAME_PICTURE.x, GAME_PICTURE.y + row), thumbnail + row * THUMBNAIL_WIDTH, THUMBNAIL_WIDTH);
}

void draw_game_frame(uint8_t colour) {
    draw_colour = colour;
    draw_rect(GAME_FRAME.x, GAME_FRAME.y, GAME_FRAME_WIDTH, GAME_FRAME_HEIGHT);
}

// The game in play is the subject when no slot is chosen or the chosen one is empty or damaged;
// its picture frame lights then.
bool game_is_subject() { return menu.selected < 0 || !slot_present(menu.selected); }

void draw_detail_buttons() {
    for (int mode = 0; mode < 4; ++mode)
        frame_rect(MENU_HOT_ZONES[ZONE_DETAIL_0 + mode], mode == view_mode ? DETAIL_CURRENT : DETAIL_OTHER);
}

// A damaged file's picture area is crossed out.
void mark_damaged_picture(int slot) {
    Point p = slot_picture(slot);
    fill(p.x, p.y, p.x + THUMBNAIL_WIDTH - 1, p.y + THUMBNAIL_ROWS - 1, 0);
    draw_colour = SLOT_EMPTY;
    draw_line(p.x, p.y, p.x + THUMBNAIL_WIDTH - 1, p.y + THUMBNAIL_ROWS - 1);
    draw_line(p.x + THUMBNAIL_WIDTH - 1, p.y, p.x, p.y + THUMBNAIL_ROWS - 1);
}

// The bytes the scan reads of a file: the header, the picture and the state
// block up to the fields the header copies.
constexpr uint32_t SCAN_BYTES = offsetof(SaveFile, state) + offsetof(GameState, nova_parts) + sizeof(int32_t);

// Absent files stay SLOT_EMPTY. Wrong size, a short read, or a stored header that differs from
// what save_header_of computes from the stored state gives a damage reason and a crossed picture.
// A good file gets SLOT_SCANNING, which scan_save_slots turns into a rank colour.
void scan_slot(int slot) {
    SaveSlot& s = menu.slots[slot];
    // Reset first, so a slot whose file has gone since the last scan shows as empty.
    s = {SLOT_EMPTY, 0, nullptr};
    // A save that was cut off leaves its unfinished new file; the slot's own
    // file was never touched, so the remnant only takes room on the disk.
    (void)file_delete(save_slot_path(slot, "NEW").text);
    uint32_t size = 0;
    int32_t handle = file_open_sized(save_slot_path(slot).text, &size);
    if (handle < 0) return;
    auto h = static_cast<uint16_t>(handle);
    (void)file_date_time(h, &s.time_stamp);
    static uint8_t bytes[SCAN_BYTES];
    uint32_t got = 0;
    // The size check comes first, so only a file of exactly sizeof(SaveFile) is read.
    if (size != sizeof(SaveFile)) s.damage = "wrong size";
    else if (!file_read(h, bytes, SCAN_BYTES, &got) || got != SCAN_BYTES) s.damage = "unreadable";
    file_close(h);
    if (!s.damage) {
        // The state prefix is laid onto a zeroed GameState, so every field past the copied bytes
        // stays zero when the header is recomputed. The file passes only if its stored header
        // matches byte for byte.
        GameState prefix{};
        std::memcpy(&prefix, bytes + offsetof(SaveFile, state), SCAN_BYTES - offsetof(SaveFile, state));
        SaveHeader expected = save_header_of(prefix);
        if (std::memcmp(bytes, &expected, sizeof expected) != 0) s.damage = "header disagrees";
    }
    if (s.damage) {
        mark_damaged_picture(slot);
        return;
    }
    s.frame_colour = SLOT_SCANNING;
    Point p = slot_picture(slot);
    // In the file the thumbnail follows the header, THUMBNAIL_WIDTH bytes per row.
    for (int32_t row = 0; row < THUMBNAIL_ROWS; ++row)
        std::memcpy(pixel(p.x, p.y + row), bytes + sizeof(SaveHeader) + row * THUMBNAIL_WIDTH, THUMBNAIL_WIDTH);
}

// The view at detail mode 0 with the hands, whatever mode the player uses.
void render_full_view() {
    // The view record and row offsets are restored after the render, so the player's own detail
    // mode and row layout come back unchanged.
    ViewRecord kept_view = current_view;
    int32_t kept_offsets[ROW_OFFSET_COUNT];
    std::memcpy(kept_offsets, row_offsets, sizeof row_offsets);
    current_view = VIEW_RECORDS[VIEW_RECORD_OF_MODE[0]];
    // With rows 640 bytes apart, the view lands at the top left of the back buffer, where
    // take_thumbnail samples it.
    for (int32_t r = 0; r < ROW_OFFSET_COUNT; ++r) row_offsets[r] = r * VIEW_WIDTH;
    begin_render();
    render_interior_view();
    draw_hand_weapons();
    current_view = kept_view;
    std::memcpy(row_offsets, kept_offsets, sizeof row_offsets);
}

void take_thumbnail() {
    menu.thumbnail = pool_alloc(THUMBNAIL_SIZE);
    if (!menu.thumbnail) exit_to_dos();
    uint8_t* out = pc::lin(pool_address(menu.thumbnail), THUMBNAIL_SIZE);
    const uint8_t* view = pc::lin(back_buffer, VIEW_WIDTH * VIEW_ROWS);
    // Thumbnail pixel (10, 3) comes from view offset 12*640 + 40.
    for (int32_t row = 0; row < THUMBNAIL_ROWS; ++row)
        for (int32_t column = 0; column < THUMBNAIL_WIDTH; ++column)
            out[row * THUMBNAIL_WIDTH + column] = view[(row * THUMBNAIL_STEP) * VIEW_WIDTH + column * THUMBNAIL_STEP];
}

void draw_dialog(Point at, const char* question, Point question_at) {
    (void)c_draw_bank_image(DIALOG_IMAGE, resource_slots[SLOT_DEVICE_ICONS], offset_of(at.x, at.y));
    set_font(FONT_12X22);
    print_centred(question, question_at, QUESTION_WIDTH, QUESTION_INK);
    // Input is flushed after the dialog is presented, so a click or key made earlier is not taken
    // as its answer.
    c_present_and_flip();
    input_flush();
}

// A click of the dialogs' answer rows: -1 go on, 0 give up, 1 not an answer.
int32_t dialog_answer(int32_t x) {
    // x 400 gives 0, x 500 gives -1 and x 600 gives 1; callers have already dropped clicks left of
    // or above the answer row.
    if (x < ANSWER_GO_ON) return 0;
    return x <= ANSWER_END ? -1 : 1;
}

void set_volumes() {
    set_music_volume(music_level / 2);
    set_effects_volume(effects_level / 2);
    cd_volume = music_level;
    cd_set_volume();
}

void slider_click(int row, int32_t& level, MenuZone zone, int32_t x) {
    click_in_rect(MENU_HOT_ZONES[zone]);
    // The bar is redrawn only when the level moved, but the volumes are set on every click.
    int32_t value = slider_level(x);
    if (value != level) {
        level = value;
        draw_slider_bar(row, level);
    }
    set_volumes();
}

template <int N>
void on_slot(int32_t, int32_t) {
    select_slot(N);
}
template <int N>
void on_detail(int32_t, int32_t) {
    set_detail_mode(N);
}

// One button: its counter, the rectangle of its hue-2 pixels, its limit and
// when it lights.
struct ButtonAnimation {
    // Member pointer that is applied both to menu.counters and to BUTTON_LIMITS, so one entry
    // gives both a button's counter and its ceiling.
    int32_t ButtonCounters::*counter;
    int32_t x, y, width, rows;
    bool (*lit)();
};
// Easier lights when the low seven bits of difficulty are zero and harder when they are not, so
// one of the pair glows at a time. Quit lights while the pointer is at or right of x 392 and at or
// below y 440.
const ButtonAnimation BUTTON_ANIMATIONS[] = {
    {&ButtonCounters::load, 426, 142, 55, 19, [] { return menu.selected >= 0 && slot_present(menu.selected); }},
    {&ButtonCounters::save, 534, 142, 55, 19, [] { return menu.selected >= 0; }},
    {&ButtonCounters::easier, 578, 245, 31, 10, [] { return (game_state().difficulty & 0x7F) == 0; }},
    {&ButtonCounters::harder, 578, 269, 31, 10, [] { return (game_state().difficulty & 0x7F) != 0; }},
    {&ButtonCounters::quit, 430, 442, 151, 19,
     [] { return irq_record().pointer_x >= QUIT_HOVER_X && irq_record().pointer_y >= QUIT_HOVER_Y; }},
};

// Esc or Space: false; F2 saves a screenshot.
bool menu_keys() {
    uint8_t key;
    // Drains the key queue. Esc or Space returns at once and leaves any later keys queued.
    while (key_pop(&key)) {
        if (key == SC_ESC || key == SC_SPACE) return false;
        // The menu has no status line: a screenshot that cannot be written is said on the console.
        if (key == SC_F2 && !save_screenshot()) pc::printf("%s\n", SCREENSHOT_FAILED_TEXT);
    }
    return true;
}

bool menu_click() {
    Click click;
    if (!click_pop(&click)) return false;
    int32_t zone = hit_test_hot_zones(MENU_HOT_ZONES, MENU_ZONE_COUNT - 1, click.x, click.y);
    if (zone < 0) return false;
    // The handler gets y with its top bit cleared.
    MENU_HANDLERS[zone](click.x, click.y & 0x7FFF);
    return true;
}

void close_menu() {
    // The screen is presented before the thumbnail and menu resources are released. The interior
    // view then returns with the detail mode chosen here, and both hand animations restart.
    present_back_buffer();
    pool_free(menu.thumbnail);
    menu.thumbnail = 0;
    release_resource_set(MENU_SET);
    return_to_interior_view();
    apply_view_mode();
    hand_animation[0] = hand_animation[1] = HandAnimation{0, 1};
    force_view_redraw();
}

}  // namespace

// Rectangles as {x_min, x_max, y_min, y_max}, in the same order as MENU_HANDLERS, which menu_click
// indexes by the zone that was hit.
const HotZone MENU_HOT_ZONES[MENU_ZONE_COUNT] = {
    {24, 191, 20, 127},   {196, 363, 20, 127},  {24, 191, 132, 239},  {196, 363, 132, 239},  // slots 0-3
    {24, 191, 244, 351},  {196, 363, 244, 351}, {24, 191, 356, 463},  {196, 363, 356, 463},  // slots 4-7
    {408, 495, 292, 355}, {516, 603, 292, 355}, {408, 495, 368, 431}, {516, 603, 368, 431},  // detail modes 0-3
    {404, 500, 140, 160},                                                                    // load
    {512, 612, 140, 160},                                                                    // save
    {440, 565, 239, 259},                                                                    // music slider
    {440, 565, 263, 283},                                                                    // effects slider
    {392, 624, 440, 464},                                                                    // quit
    {569, 617, 239, 259},                                                                    // easier
    {569, 617, 263, 283},                                                                    // harder
};
const MenuHandler MENU_HANDLERS[MENU_ZONE_COUNT] = {
    on_slot<0>,      on_slot<1>,        on_slot<2>,    on_slot<3>,      on_slot<4>,      on_slot<5>,    on_slot<6>,
    on_slot<7>,      on_detail<0>,      on_detail<1>,  on_detail<2>,    on_detail<3>,    on_load_click, on_save_click,
    on_music_slider, on_effects_slider, on_quit_click, on_easier_click, on_harder_click,
};
static_assert(std::size(MENU_HOT_ZONES) == std::size(MENU_HANDLERS));

void game_menu() {
    menu.remembered_texture = game_state().texture_file_name;
    leave_interior_view();
    load_resource_set(MENU_SET);
    // The scene is rendered and sampled after MENU_SET loads and before redraw_menu draws the
    // thumbnail into the game's picture.
    render_full_view();
    take_thumbnail();
    redraw_menu();
    SharedIrqRecord& r = irq_record();
    for (;;) {
        r.flip_request = 0xFFFF;
        // Each frame waits MENU_FRAME_TICKS ticks, then polls until a click is handled or a glow
        // steps. Only then is the back buffer presented, so an idle menu presents nothing.
        pace_frame(MENU_FRAME_TICKS);
        bool changed = false;
        for (;;) {
            cd_jukebox_check();
            service_music();
            if (!menu_keys()) {
                close_menu();
                return;
            }
            changed = menu_click();
            changed |= step_button_animations();
            if (changed) break;
            pc::wait();
        }
        present_back_buffer();
    }
}

void redraw_menu() {
    clip_rect = {0, 0, static_cast<int32_t>(SCREEN_WIDTH) - 1, static_cast<int32_t>(SCREEN_HEIGHT) - 1};
    c_unpack_pairs(resource_slots[SLOT_MENU_SCREEN], back_buffer);
    // Counters restart at zero with the fresh background and the selection is dropped, so after
    // any dialog the game in play is again the subject.
    menu.counters = {};
    menu.selected = -1;
    draw_game_picture();
    // The header of the game in play; draw_slot_info shows it until a slot is chosen.
    capture_save_header();
    draw_slot_info();
    draw_detail_buttons();
    draw_slider_bar(MUSIC_SLIDER, music_level);
    draw_slider_bar(EFFECTS_SLIDER, effects_level);
    // The slots are rescanned on every redraw, so after a save or load they show their files'
    // current state.
    scan_save_slots();
    draw_slot_frames();
    present_back_buffer();
    irq_record().flip_request = 0xFFFF;
    present_back_buffer();
    input_flush();
}

// Ranks the present slots by file stamp, newest first; stable_sort keeps lower slot numbers first
// among equal stamps. Rank 0 gets SLOT_NEWEST, rank 1 SLOT_SECOND, rank 2 SLOT_SECOND - 1, and so
// on down. Empty and damaged slots keep SLOT_EMPTY.
void scan_save_slots() {
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot) scan_slot(slot);
    int order[SAVE_SLOT_COUNT];
    int present = 0;
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
        if (menu.slots[slot].frame_colour == SLOT_SCANNING) order[present++] = slot;
    std::stable_sort(order, order + present,
                     [](int a, int b) { return menu.slots[a].time_stamp > menu.slots[b].time_stamp; });
    for (int rank = 0; rank < present; ++rank)
        menu.slots[order[rank]].frame_colour = static_cast<uint8_t>(rank == 0 ? SLOT_NEWEST : SLOT_SECOND + 1 - rank);
}

void draw_slot_frames() {
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
        frame_rect(MENU_HOT_ZONES[slot], slot == menu.selected ? SLOT_SELECTED : menu.slots[slot].frame_colour);
    draw_game_frame(game_is_subject() ? GAME_FRAME_SUBJECT : 0);
}

bool slot_present(int slot) {
    const SaveSlot& s = menu.slots[slot];
    // A damaged slot counts as absent even though its file exists.
    return s.frame_colour != SLOT_EMPTY && !s.damage;
}

void capture_save_header() { menu.header = save_header_of(game_state()); }

void draw_slot_info() {
    fill(INFO_LEFT, INFO_TOP, INFO_RIGHT, INFO_BOTTOM, 0);
    set_font(FONT_7X12);
    // A damaged choice shows DAMAGED_SLOT_TEXT and its reason instead of the header fields.
    if (menu.selected >= 0 && menu.slots[menu.selected].damage) {
        print_centred(DAMAGED_SLOT_TEXT, INFO_TYPE, INFO_WIDTH, INFO_TYPE_INK);
        print_centred(menu.slots[menu.selected].damage, INFO_SYSTEM, INFO_WIDTH, INFO_SYSTEM_INK);
        return;
    }
    const SaveHeader& h = menu.header;
    const GameState& g = game_state();
    // A byte past either table names nothing.
    if (h.level_kind < OBJECT_TYPE_NAME_COUNT)
        print_centred(OBJECT_TYPE_NAMES[h.level_kind], INFO_TYPE, INFO_WIDTH, INFO_TYPE_INK);
    if (h.star_system < g.star_count) {
        char name[sizeof(StarSystem::name) + 1] = {};
        std::memcpy(name, g.star_table[h.star_system].name, sizeof(StarSystem::name));
        // Trailing spaces and zero bytes of the fixed-length name are cleared; the buffer's extra
        // byte keeps a full-length name terminated.
        for (int i = static_cast<int>(sizeof(StarSystem::name)) - 1; i >= 0 && (name[i] == ' ' || name[i] == 0); --i)
            name[i] = 0;
        print_centred(name, INFO_SYSTEM, INFO_WIDTH, INFO_SYSTEM_INK);
    }
    text_state.ink = INFO_COUNT_INK;
    text_state.background = INFO_COUNT_BACKGROUND;
    // The nova count is the number of set bits among the low four bits of nova_parts: 0b1011 shows
    // '3'.
    char nova[2] = {static_cast<char>('0' + std::popcount(static_cast<unsigned>(h.nova_parts & 15))), 0};
    char stasis[2] = {static_cast<char>('0' + h.stasis_units), 0};
    c_print_text_at(nova, INFO_NOVA.x, INFO_NOVA.y);
    c_print_text_at(stasis, INFO_STASIS.x, INFO_STASIS.y);
    text_state.background = 0;
}

void select_slot(int32_t slot) {
    // Clicking the chosen slot again drops the choice and shows the game in play once more.
    if (menu.selected == slot) {
        menu.selected = -1;
        frame_rect(MENU_HOT_ZONES[slot], menu.slots[slot].frame_colour);
        capture_save_header();
        draw_game_frame(GAME_FRAME_SUBJECT);
        draw_slot_info();
        return;
    }
    frame_rect(MENU_HOT_ZONES[slot], SLOT_SELECTED);
    if (menu.selected >= 0) frame_rect(MENU_HOT_ZONES[menu.selected], menu.slots[menu.selected].frame_colour);
    menu.selected = slot;
    // An empty or damaged slot shows the current game's header with the game frame lit, since a
    // save there would write the game in play.
    if (!slot_present(slot)) {
        capture_save_header();
        draw_game_frame(GAME_FRAME_SUBJECT);
    } else {
        uint16_t handle;
        // If the open or the header read fails, the slot stays chosen and outlined, but the info
        // area is not redrawn.
        if (!file_open_read(save_slot_path(slot).text, &handle)) return;
        uint32_t got = 0;
        SaveHeader header{};
        bool read = file_read(handle, &header, sizeof header, &got) && got == sizeof header;
        file_close(handle);
        if (!read) return;
        menu.header = header;
        // Colour 0 erases the game frame, since the chosen save is now the subject.
        draw_game_frame(0);
    }
    draw_slot_info();
}

void set_detail_mode(int32_t mode) {
    // Only the buttons are redrawn here; close_menu applies the mode to the view.
    view_mode = mode;
    draw_detail_buttons();
}

int32_t slider_level(int32_t x) {
    // x 516 gives 40*256/80 = 128, x 556 gives 256, which is capped to 255, and anything left of
    // 476 gives 0.
    return std::min<int32_t>(255, (std::max(x, SLIDER_ORIGIN) - SLIDER_ORIGIN) * 256 / SLIDER_SPAN);
}

void on_music_slider(int32_t x, int32_t) { slider_click(MUSIC_SLIDER, music_level, ZONE_MUSIC, x); }
void on_effects_slider(int32_t x, int32_t) { slider_click(EFFECTS_SLIDER, effects_level, ZONE_EFFECTS, x); }

void on_easier_click(int32_t, int32_t) {
    GameState& g = game_state();
    // While bit 7 of difficulty is set, neither button changes it; otherwise easier writes 0 and
    // harder writes 1. The glow follows the new value.
    if (!(g.difficulty & 0x80)) g.difficulty = 0;
}
void on_harder_click(int32_t, int32_t) {
    GameState& g = game_state();
    if (!(g.difficulty & 0x80)) g.difficulty = 1;
}

void on_load_click(int32_t, int32_t) { load_game(); }
void on_save_click(int32_t, int32_t) { save_game(); }

void on_quit_click(int32_t, int32_t) {
    // A key, or a click on the left part of the answer row, returns to the menu; the middle part
    // ends the game with result 0. Other clicks are ignored, and the menu is redrawn over the
    // dialog afterwards.
    draw_dialog(QUIT_DIALOG, QUIT_QUESTION, QUIT_QUESTION_AT);
    for (;;) {
        pace_frame(MENU_FRAME_TICKS);
        cd_jukebox_check();
        uint8_t key;
        if (key_pop(&key)) break;
        Click click;
        if (!click_pop(&click)) continue;
        int32_t x = click.x, y = click.y & 0x7FFF;
        if (y < QUIT_ANSWER_TOP || x < QUIT_ANSWER_LEFT) continue;
        int32_t answer = dialog_answer(x);
        if (answer == 0) break;
        if (answer == -1) {
            game_result = 0;
            exit_to_dos();
        }
    }
    redraw_menu();
}

// Waits for a click in the answer row and returns -1 or 0 from dialog_answer; keys are not read
// here. The redraw before returning rescans the slots and drops the choice.
int32_t confirm_dialog(int question) {
    draw_dialog(CONFIRM_DIALOG, MENU_QUESTIONS[question], CONFIRM_QUESTION_AT);
    int32_t answer = 1;
    while (answer == 1) {
        pace_frame(MENU_FRAME_TICKS);
        cd_jukebox_check();
        Click click;
        if (!click_pop(&click)) continue;
        int32_t x = click.x, y = click.y & 0x7FFF;
        if (y >= CONFIRM_ANSWER_TOP && x >= CONFIRM_ANSWER_LEFT) answer = dialog_answer(x);
    }
    redraw_menu();
    return answer;
}

// While a button is lit, its counter moves one step per call toward its limit; while unlit, toward
// zero. Each step shifts its BUTTON_HUE pixels by one through recolor_rect_delta, so the glow
// fades in and out over several frames. The result tells the menu loop whether to present.
bool step_button_animations() {
    bool changed = false;
    for (const ButtonAnimation& b : BUTTON_ANIMATIONS) {
        int32_t& counter = menu.counters.*b.counter;
        int32_t limit = BUTTON_LIMITS.*b.counter;
        int32_t delta = b.lit() ? (counter < limit ? 1 : 0) : (counter > 0 ? -1 : 0);
        if (delta == 0) continue;
        counter += delta;
        recolor_rect_delta(offset_of(b.x, b.y), b.width, b.rows, BUTTON_HUE, delta);
        changed = true;
    }
    return changed;
}
