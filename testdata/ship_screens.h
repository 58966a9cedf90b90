// The demo's pictures of the ship screens' fight: the cockpit's background
// (PACS\COMBASCR.PAC), the ship panels' image bank (PACS\IMPOSHIP.BIF), the
// ships seen from above in 64 headings (PACS\TURNIES.WAC) and the effects of
// combat space (PACS\UPLIFS.WIF). Shapes of our own, in the hues the screens
// recolour and at the sizes their places take.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testdata {

// The cockpit's background, 640 x 480 pixels (not packed).
std::vector<uint8_t> cockpit_screen_pixels();
// The scanner's background, 640 x 480 pixels (not packed): its zones, and
// the bridge's exit button at (212,236).
std::vector<uint8_t> scanner_screen_pixels();
// The ships, stations and projectiles by type, 240 x 136 each (the scanner's
// picture and the teleport screen's).
std::vector<uint8_t> ship_picture_bank();
// Every image the cockpit, the bridge's device panel and the item dialog draw.
inline constexpr int SHIP_PANEL_IMAGES = 186;
std::vector<uint8_t> ship_panel_bank();
// 16 object types, 64 frames each: frame f shows the nose at heading f.
std::vector<uint8_t> ship_sprite_bank();
// Entry 0 the dying missile (frames by age), entry 1 the drain (20 frames).
std::vector<uint8_t> space_effect_bank();
// Input for DRUNE_SCRIPT: from the demo start to the bridge terminal, a
// course at a ship of the home system that comes to meet the hero's, and
// into the cockpit when it is near.
std::string engage_script();
// The same, then a fight in the cockpit with its controls (the device
// panel's pages among them), pictures of it, and back to the terminal.
std::string cockpit_fight_script();
// Input for DRUNE_SCRIPT: from the demo start to the bridge terminal across
// the hall, a course, the time factor, into combat and back, and out.
std::string bridge_tour_script();
// Input for DRUNE_SCRIPT: from the demo start into the cockpit and its
// scanner, through the ships of the home system and the hero's own, back
// to the cockpit and out, with pictures.
const char* scanner_script();
// Input for DRUNE_SCRIPT: from the demo start onto the bridge, a course
// toward the home system's ships at time factor 16 until their beams have
// broken the hero's hull and they board; the scanner opened from the bridge
// on the hero's own ship, back to the bridge and out; then round to the
// automap's terminal, whose map shows the boarders on the decks.
std::string boarding_script();
// Input for DRUNE_SCRIPT: the demo's save of the hero's ship at home with a
// disabler and a damager loaded through the menu; the cockpit's terminal, the
// scanner on the home system's starbase: the disabler's contest against the
// starbase's own disabler, the damager on its hull, every panel state in a
// picture; back to the cockpit, where both keep holding, and out.
const char* remote_warfare_script();

}  // namespace testdata
