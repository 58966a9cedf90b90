// The demo's saved games, written by the game's own save routine on a
// headless PC in the demo folder: a planet base, a Varg deck, a deck of the
// Didoz Uraz and the hero's ship at home with a disabler, a damager and two
// devices in the hold, saved at different times, and one damaged file; each
// only into a slot that holds no file yet, so a player's saves stay.
#pragma once

#include <filesystem>

// Throws std::runtime_error when a level of the folder cannot be entered or
// a save cannot be written.
void write_demo_saves(const std::filesystem::path& root);
