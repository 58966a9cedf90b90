// The demo's creature sprite files (MONS\*.LIF) and object sprite banks
// (PACS\OBJ*.WSP): simple figures of our own, coloured by kind, with a face
// on their front and a pack on their back, so that a player can tell the
// kinds apart and see which way each one faces.
#pragma once

#include <cstdint>
#include <vector>

namespace testdata {

// Creature sprite file `file` (0..19): every frame the kind's animation
// tables reach (walk, stand, pain, dying, dead, fire, melee).
std::vector<uint8_t> creature_sprite(int file);
// The object sprite bank: 69 sprites (keys, Stasis parts, Nova parts, energy,
// projectiles, debris); `variant` 0..3 tints the keys' ring for the four files.
std::vector<uint8_t> object_sprite_bank(int variant = 0);

// A palette colour of hue ramp r (0..14) and brightness 0..15.
inline int palette_colour(int ramp, int brightness) { return 16 + ramp * 16 + brightness; }

}  // namespace testdata
