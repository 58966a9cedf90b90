// The hero's target among the objects of its list, as the cockpit chooses it
// and as the combat simulation and the enemies change it. The hero's own ship
// as target means none; the list position counts from 0 after the hero.
#pragma once

inline constexpr int CURRENT_SCREEN_COCKPIT = 3;

// The next placed ship that is not cloaked, after the current position and
// round again; only while the cockpit is up.
void cycle_target();
void reset_target_cycle();
// The first missile aimed at the hero becomes the target; false when none flies.
bool target_incoming_missile();
