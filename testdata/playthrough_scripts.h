// The demo's play-throughs: headless input scripts that play the demo game
// from the new game to its end, written in the game's own ticks (the
// interior's frame is 3 ticks) with the pointer at absolute positions.
// drune_demo writes them into the demo folder (DEFEAT.TXT and DEFLOAD.TXT,
// DAWDLER.TXT and DAWDLOAD.TXT, VICTORY.TXT and LOADED.TXT, BOARDED.TXT,
// EDITOR.TXT); each
// `capture` names a moment that the play-through test compares with its
// golden.
#pragma once

#include <cstdint>
#include <string>

namespace testdata {

// Writes a script line by line, keeping the clock: each step starts where the
// last one ended.
class ScriptWriter {
public:
    // A comment line that says what comes next.
    ScriptWriter& say(const std::string& text);
    ScriptWriter& wait(uint64_t ticks);
    // On to a tick of the game's own timing (a clip's frame, a picture's end).
    ScriptWriter& until(uint64_t tick);
    // A key held for `ticks` (at least 1), then two ticks of rest.
    ScriptWriter& hold(const std::string& key, uint64_t ticks = 1);
    // A left click at a screen position, then a few ticks of rest.
    ScriptWriter& click(int x, int y);
    // The picture on the screen now (it takes no time).
    ScriptWriter& capture(const std::string& moment);
    ScriptWriter& quit();
    uint64_t now() const { return now_; }
    const std::string& text() const { return text_; }

private:
    ScriptWriter& line(uint64_t tick, const std::string& event);
    uint64_t now_ = 0;
    std::string text_;
};

// From the new game to the defeat cinematic and the menu after it, saving
// the game in slot 6 half way; on the way a fight in the cockpit until the
// first hit on the hero's ship.
std::string defeat_script();
// From the new game, the load of that save, to the defeat cinematic.
std::string loaded_defeat_script();
// From the new game to the victory cinematic, saving the game in slot 4
// half way.
std::string victory_script();
// From the new game, the load of that save, to the victory cinematic.
std::string loaded_victory_script();
// From the new game to the bridge and the star map, where the player waits
// until the Dark Beings have destroyed the last system of their route: the
// lost picture and the new game's menu. He saves the game in slot 7 half
// way.
std::string dawdler_script();
// From the new game, the load of that save, to the same loss.
std::string loaded_dawdler_script();
// From the new game to the bridge with six Stasis units and the bomb, on
// to a boarding by the home system's ships and, after the blast in Verita,
// by the Didoz Uraz; back in the hall the boarders hunt the hero.
std::string boarded_script();
// In a game folder without a galaxy: from the new game to the star map's
// terminal, which opens the galaxy editor; two stars, Save, and Esc starts
// a campaign in them.
std::string editor_script();

}  // namespace testdata
