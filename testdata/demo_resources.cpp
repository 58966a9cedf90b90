#include "demo_resources.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "canvas.h"
#include "font.h"
#include "device_screens.h"
#include "images.h"
#include "ship_screens.h"
#include "spell_icons.h"
#include "sprites.h"
#include "star_map_pictures.h"
#include "world/interior/level/resource_sets.h"

namespace testdata {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kPanelTop = 400;

// Colours of the demo palette: 1..15 greys, then ramps of 16 shades per hue.
constexpr int shade(int hue_row, int s) { return 16 * (1 + hue_row) + s; }
// The whole set of hues, whether or not a picture here takes each.
[[maybe_unused]] constexpr int kYellow = 1, kRed = 2, kGreen = 3, kBlue = 4, kOrange = 5, kPurple = 6, kCyan = 7,
                               kPink = 8;

// A box sunk into the panel: dark edge above and left, light below and right.
void sunk(Canvas& c, const PanelBox& b) {
    c.fill(b.x - 2, b.y - 2, b.width + 4, b.height + 4, 2);
    c.fill(b.x, b.y + b.height, b.width + 2, 2, 12);
    c.fill(b.x + b.width, b.y, 2, b.height + 2, 12);
    c.fill(b.x, b.y, b.width, b.height, 0);
}

// A key of 13 x 5 in the pink hue that the key icons recolour.
void key_glyph(Canvas& c, int x, int y) {
    c.fill(x, y, 13, 5, 0);
    c.disc(x + 2, y + 2, 2.2, [](double) { return shade(kPink, 4); });
    c.fill(x + 4, y + 2, 9, 1, shade(kPink, 5));
    c.fill(x + 9, y + 3, 1, 2, shade(kPink, 5));
    c.fill(x + 12, y + 3, 1, 2, shade(kPink, 5));
}

Bytes packed_screen(const Canvas& c) { return pair_pack(c.bytes(), 16384); }

// Captions in the game's medium font, as a picture carries them.
void caption(Canvas& c, int x, int y, const std::string& text, int colour) {
    draw_text(c, text, x, y, colour, GameFont::Medium7x12);
}
void centred_caption(Canvas& c, int left, int width, int y, const std::string& text, int colour) {
    draw_text(c, text, left + (width - text_width(text, GameFont::Medium7x12)) / 2, y, colour, GameFont::Medium7x12);
}

// A button in the dark yellow that the menu brightens (its hue-2 pixels).
void menu_button(Canvas& c, int x, int y, int width, int height, const std::string& text) {
    c.fill(x - 2, y - 2, width + 4, height + 4, 12);
    c.fill(x, y, width, height, 0x22);
    if (!text.empty()) centred_caption(c, x, width, y + (height - 12) / 2, text, 0x25);
}

// The in-game menu: captions, eight slot boxes, the picture of the game,
// the information area, load and save, the detail modes, the two sliders'
// grooves, the difficulty buttons and the quit bar.
Bytes menu_screen() {
    Canvas c(kWidth, kHeight, shade(kPink, 1));
    for (int y = 0; y < kHeight; y += 4) c.fill(0, y, kWidth, 1, shade(kPink, 2));
    caption(c, 24, 4, "SAVED GAMES", shade(kPink, 14));
    for (int slot = 0; slot < 8; ++slot) {
        int x = 24 + 172 * (slot & 1), y = 20 + 112 * (slot / 2);
        c.fill(x, y, 168, 108, 0);
        c.fill(x + 4, y + 4, 160, 100, 1);
        caption(c, x + 150, y + 94, std::string(1, char('1' + slot)), 7);
    }
    caption(c, 424, 8, "THIS GAME", shade(kPink, 14));
    c.fill(422, 22, 171, 111, 0);
    menu_button(c, 426, 142, 55, 19, "LOAD");
    menu_button(c, 534, 142, 55, 19, "SAVE");
    c.fill(400, 172, 232, 36, 0);
    caption(c, 556, 178, "NOVA", shade(kPink, 12));
    caption(c, 556, 192, "STASIS", shade(kPink, 12));
    c.fill(598, 178, 12, 13, 0xF0);
    c.fill(598, 192, 12, 13, 0xF0);
    caption(c, 404, 222, "VOLUME", shade(kPink, 14));
    caption(c, 404, 243, "MUSIC", shade(kPink, 12));
    caption(c, 404, 267, "EFFECTS", shade(kPink, 12));
    c.fill(473, 242, 88, 14, 0);
    c.fill(473, 266, 88, 14, 0);
    menu_button(c, 578, 245, 31, 10, "");
    menu_button(c, 578, 269, 31, 10, "");
    caption(c, 572, 222, "LEVEL", shade(kPink, 14));
    const char* details[4] = {"HIGH", "AUTO", "LOW", "VGA"};
    for (int mode = 0; mode < 4; ++mode) {
        int x = mode % 2 == 0 ? 408 : 516, y = mode < 2 ? 292 : 368;
        c.fill(x, y, 88, 64, 0);
        c.fill(x + 4, y + 4, 80, 56, shade(kBlue, 3));
        centred_caption(c, x, 88, y + 26, details[mode], shade(kBlue, 14));
    }
    menu_button(c, 430, 442, 151, 19, "QUIT");
    return packed_screen(c);
}

// Small pictures of a bank: a badge of its own hue, numbered by bars.
Picture badge(int n, int width, int height, int hue_row, bool round) {
    Canvas c(width, height, -1);
    double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
    if (round)
        c.disc(cx, cy, std::min(cx, cy), [&](double d) { return shade(hue_row, std::clamp(15 - int(10 * d), 3, 15)); });
    else
        c.fill(0, 0, width, height, shade(hue_row, 6));
    for (int bar = 0; bar < 4 && bar <= n % 5; ++bar)
        c.fill(width / 4, height / 5 + bar * height / 8, width / 2, std::max(1, height / 16), 15);
    return c.picture();
}

Bytes badge_bank(int count, int width, int height, int first_hue, bool round) {
    std::vector<Picture> pictures;
    for (int n = 0; n < count; ++n) pictures.push_back(badge(n, width, height, (first_hue + n) % 14, round));
    return bif_bank(pictures);
}

// A hand of the hero seen from below: a forearm rising to a palm, holding a
// glowing orb in groups 1 (an ability) and 2 (burning), open in group 0.
Picture hand_sprite(int group, int pose) {
    constexpr int w = 72, h = 84;
    Canvas c(w, h, -1);
    int skin = group == 2 ? kOrange : kYellow;
    int lift = pose * 2;
    // forearm
    for (int y = 40 + lift; y < h; ++y) {
        int half = 10 + (y - 40) / 6;
        c.fill(w / 2 - half, y, 2 * half, 1, shade(skin == kYellow ? 9 : kOrange, 6 + (y % 7 == 0)));
    }
    // palm and fingers
    c.disc(w / 2, 36 + lift, 14, [&](double d) { return shade(skin == kYellow ? 9 : kOrange, std::clamp(12 - int(6 * d), 5, 12)); });
    for (int f = 0; f < 4; ++f) c.fill(w / 2 - 12 + 7 * f, 14 + lift + (f == 0 || f == 3 ? 4 : 0) - (group == 0 ? pose : 0), 5, 14, shade(9, 9));
    if (group != 0) {
        int orb = group == 1 ? kCyan : kRed;
        c.disc(w / 2, 20 + lift, 9 + pose % 3, [&](double d) { return shade(orb, std::clamp(15 - int(9 * d), 4, 15)); });
    }
    return c.picture();
}

Bytes hand_sprites() {
    std::vector<Bytes> entries;
    for (int group = 0; group < 3; ++group)
        for (int pose = 0; pose < 8; ++pose) entries.push_back(lif_sprite(72, 84, {hand_sprite(group, pose)}));
    return offset_bank(entries);
}

}  // namespace

std::vector<uint8_t> console_pixels() {
    Canvas c(kWidth, kHeight, 0);
    // The panel: brushed metal with a bright rim along the top.
    for (int y = kPanelTop; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) c.set(x, y, 5 + ((x / 3 + y) % 9 == 0) + ((x + 2 * y) % 23 == 0));
    c.fill(0, kPanelTop, kWidth, 2, 13);
    c.fill(0, kPanelTop + 2, kWidth, 1, 9);
    for (int hand = 0; hand < 2; ++hand) {
        sunk(c, kHandPanelBoxes[hand]);
        sunk(c, kHandCostBoxes[hand]);
        sunk(c, kHandNameBoxes[hand]);
    }
    sunk(c, kStripBox);
    // The strip's end caps: brackets whose outer column is bright.
    for (int x : {228, 392}) {
        c.fill(x, 420, 4, 24, shade(kBlue, 6));
        c.fill(x == 228 ? x : x + 3, 420, 1, 24, shade(kBlue, 14));
    }
    sunk(c, kInfoBox);
    sunk(c, kHealthBox);
    sunk(c, kEnergyBox);
    sunk(c, kTimerBox);
    // Marks beside the numbers: a red cross for health, a yellow bolt for energy.
    c.fill(494, 422, 12, 4, shade(kRed, 12));
    c.fill(498, 418, 4, 12, shade(kRed, 12));
    for (int i = 0; i < 12; ++i) c.fill(500 - i / 2, 450 + i, 4, 1, shade(kYellow, 14));
    for (int k = 0; k < 4; ++k) {
        key_glyph(c, 8, 441 + 10 * k);
        key_glyph(c, 619, 441 + 10 * k);
    }
    return c.bytes();
}

std::vector<DemoFile> demo_object_sprite_files() {
    std::vector<DemoFile> files;
    for (int n = 0; n < OBJECT_SPRITE_FILE_COUNT; ++n) files.emplace_back(OBJECT_SPRITE_FILES[n], object_sprite_bank(n));
    return files;
}

std::vector<DemoFile> demo_creature_sprite_files() {
    std::vector<DemoFile> files;
    for (int f = 0; f < CREATURE_SPRITE_FILE_COUNT; ++f)
        files.emplace_back(CREATURE_SPRITE_FILES[f], creature_sprite(f));
    return files;
}

std::vector<DemoFile> demo_resource_files() {
    std::vector<DemoFile> files;
    auto add = [&](const std::string& path, Bytes bytes) { files.emplace_back(path, std::move(bytes)); };
    add("PACS\\PLAY_CON.PAC", pair_pack(console_pixels(), 16384));
    add("PACS\\SPELSTUF.BIF", demo_spell_icon_bank());
    add("PACS\\OVERLAYS.WSP", hand_sprites());
    for (auto& file : demo_object_sprite_files()) files.push_back(std::move(file));
    add("PACS\\IMPOSHIP.BIF", ship_panel_bank());
    add("PACS\\PODULES.BIF", pod_image_bank());
    add("PACS\\ALLSHIPS.BIF", ship_picture_bank());
    add("PACS\\ALLHALF.BIF", badge_bank(16, 48, 32, 2, false));
    add("PACS\\PLANETS.BIF", planet_bank(96));
    add("PACS\\PLNTHALF.BIF", planet_bank(48));
    add("PACS\\TURNIES.WAC", ship_sprite_bank());
    add("PACS\\UPLIFS.WIF", space_effect_bank());
    add("PACS\\MAPSIDES.WAC", automap_frame_bank());
    add("PACS\\TELEPORT.PAC", pair_pack(teleport_screen_pixels(), 16384));
    add("PACS\\PODSCRN.PAC", pair_pack(pod_screen_pixels(), 16384));
    add("PACS\\OPTIONSC.PAC", menu_screen());
    add("PACS\\COMBASCR.PAC", pair_pack(cockpit_screen_pixels(), 16384));
    add("PACS\\SCANSCR.PAC", pair_pack(scanner_screen_pixels(), 16384));
    add("PACS\\GNAV.PAC", pair_pack(star_map_screen_pixels(), 16384));
    add("PACS\\GALED.PAC", pair_pack(star_editor_pixels(), 16384));
    add("PACS\\LNAV.PAC", pair_pack(bridge_screen_pixels(), 16384));
    for (auto& file : demo_creature_sprite_files()) files.push_back(std::move(file));
    return files;
}

}  // namespace testdata
