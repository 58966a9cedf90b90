#include "playthrough_scripts.h"

#include <functional>

namespace testdata {

ScriptWriter& ScriptWriter::line(uint64_t tick, const std::string& event) {
    text_ += std::to_string(tick) + " " + event + "\n";
    return *this;
}

ScriptWriter& ScriptWriter::say(const std::string& text) {
    text_ += "# " + text + "\n";
    return *this;
}

ScriptWriter& ScriptWriter::wait(uint64_t ticks) {
    now_ += ticks;
    return *this;
}

ScriptWriter& ScriptWriter::until(uint64_t tick) {
    if (tick > now_) now_ = tick;
    return *this;
}

ScriptWriter& ScriptWriter::hold(const std::string& key, uint64_t ticks) {
    if (ticks == 0) ticks = 1;
    line(now_, "key down " + key);
    line(now_ + ticks, "key up " + key);
    now_ += ticks + 2;
    return *this;
}

ScriptWriter& ScriptWriter::click(int x, int y) {
    line(now_, "pointer-at " + std::to_string(x) + " " + std::to_string(y));
    line(now_ + 2, "button left down");
    line(now_ + 3, "button left up");
    now_ += 6;
    return *this;
}

ScriptWriter& ScriptWriter::capture(const std::string& moment) { return line(now_, "capture " + moment + ".png"); }

ScriptWriter& ScriptWriter::quit() { return line(now_, "quit"); }

namespace {

// The new game: the start picture, the intro clip and the first view of the
// hall, where the hero stands facing the cockpit's terminal.
void new_game(ScriptWriter& s) {
    s.say("The start picture, then the intro clip from the disc.");
    s.wait(150).capture("start-picture");
    s.wait(250).capture("intro");
    s.say("The hall of the hero's ship.");
    s.wait(1300 - s.now()).capture("interior");
}

// From the hall's upper end to the bridge's terminal on its left wall, in
// the start's row, and into the bridge.
void to_the_bridge(ScriptWriter& s, uint64_t back) {
    s.say("Back down the hall to the start's row, sideways to its left wall (the bridge's");
    s.say("terminal), turn to it and use it.");
    s.hold("X", back).hold("Z", 30).hold("Left", 33);
    s.hold("Space").wait(60);
}

}  // namespace

namespace {

// The game menu on the hall's view: a slot (4 and up are empty in the demo
// folder, but for the damaged file in slot 5), then SAVE or LOAD with its
// question answered yes.
void menu_on_slot(ScriptWriter& s, int slot, const std::string& what) {
    s.say("The game menu: slot " + std::to_string(slot) + ", " + what + ", yes.");
    s.hold("Backspace").wait(30).click(slot % 2 ? 280 : 108, 74 + 112 * (slot / 2));
    s.click(what == "SAVE" ? 560 : 450, 150).wait(10).click(500, 150);
}

// The game saved half way, standing still (how fast the hero walks is not
// part of a saved game), and the menu left.
void save_half_way(ScriptWriter& s, int slot) {
    menu_on_slot(s, slot, "SAVE");
    s.wait(60).capture("saved").hold("Esc").wait(10);
}

// A new game that loads a play-through's save and plays its second half.
std::string from_the_save(const std::string& run, int slot, const std::function<void(ScriptWriter&)>& second_half) {
    ScriptWriter s;
    s.say(run + " second half from the game it saved in slot " + std::to_string(slot) + ".");
    new_game(s);
    menu_on_slot(s, slot, "LOAD");
    s.wait(60).capture("loaded").hold("Esc").wait(10);
    second_half(s);
    return s.text();
}

}  // namespace

namespace {

// From the defeat's saved game (the bomb complete, in the hall's upper end)
// to the bridge, a fight in the cockpit with the home system's imperial scout
// until its first hit on the hero's ship, back to the bridge, the blast and
// the defeat. The fight goes by the random generators, whose state a saved
// game does not hold: the run from the save fights a fight of its own, whose
// first hit shows a frame later. `first_hit` counts the ticks from the C
// that engages to the first frame that shows that hit: a tick after the
// frame's step that takes the hull below 150, when the frame is flipped onto
// the screen. Both runs leave at the same tick.
void defeat_second_half(ScriptWriter& s, uint64_t first_hit) {
    constexpr uint64_t kLeave = 102;
    s.say("Sideways into the hall's middle first.");
    s.hold("C", 10);
    to_the_bridge(s, 24);
    s.capture("bridge");
    s.say("A course at the imperial scout (the blue ship right of the sun) at time factor");
    s.say("16: it comes to meet the hero's ship.");
    s.click(488, 174).click(600, 415).wait(100);
    s.say("Engage (C): the cockpit's first frame, the scout within reach and targeted;");
    s.say("fire at it.");
    const uint64_t engage = s.now();
    s.hold("C").wait(3).capture("cockpit").click(544, 200);
    s.say("Its first hit on the hero's ship (the hull gauge drops); P: back to the bridge.");
    s.until(engage + first_hit).capture("first-hit").until(engage + kLeave).hold("P").wait(40);
    s.say("A course to the middle of the system at full throttle, time factor 16.");
    s.click(320, 172).click(600, 415).click(446, 448);
    const uint64_t course = s.now();
    s.say("Inside the innermost orbit the lamp under the Nova panel turns green; the Dark");
    s.say("Beings destroy the first system of their route.");
    s.until(course + 540).capture("launch-area");
    s.say("The Nova panel: the mode menu, mode 4, launch.");
    s.click(600, 360).click(530, 380).capture("nova-mode-4").click(570, 360);
    const uint64_t launch = s.now() - 6;
    s.say("The blast clip; its end takes the hero's ship: the defeat clip, the lost");
    s.say("picture, a new game and the menu.");
    s.until(launch + 86).capture("blast");
    s.until(launch + 342).capture("defeat");
    s.until(launch + 697).capture("game-lost");
    s.until(launch + 1147).capture("menu");
    s.quit();
}

// The saved game's moment of the dawdler (the hero at the bridge's
// terminal, the Dark Beings on their way to the route's third system) on to
// the loss.
void dawdler_second_half(ScriptWriter& s) {
    s.say("Into the bridge and on to the star map; wait there.");
    s.hold("Space").wait(60).hold("G").wait(40).capture("star-map-again");
    const uint64_t back = s.now();
    s.say("They stay at the third system, then fly on to the last one and stay there.");
    s.until(back + 700).capture("third-stay");
    s.until(back + 2800).capture("last-stay");
    s.say("The last system destroyed, the campaign is lost: the lost picture, a new");
    s.say("game and the menu.");
    s.until(back + 3100).capture("game-lost");
    s.until(back + 3500).capture("menu");
    s.quit();
}

}  // namespace

std::string defeat_script() {
    ScriptWriter s;
    s.say("The defeat: the hero launches the Nova bomb at home without Stasis units to");
    s.say("shield his ship, and the blast destroys it.");
    new_game(s);
    s.say("Turn left (up the hall), walk to its upper end and sweep it sideways: the");
    s.say("Nova parts lie in a row there; the bomb is complete before the row ends.");
    s.hold("Left", 33).hold("W", 39).hold("C", 25).capture("bomb-assembled");
    s.hold("Z", 32);
    s.say("Standing still, the game saved in slot 6.");
    s.wait(30);
    save_half_way(s, 6);
    defeat_second_half(s, 99);
    return s.text();
}

std::string loaded_defeat_script() {
    return from_the_save("The defeat's", 6, [](ScriptWriter& s) { defeat_second_half(s, 102); });
}

std::string dawdler_script() {
    ScriptWriter s;
    s.say("The dawdler: he goes to the bridge, opens the star map and waits there while");
    s.say("the Dark Beings destroy the four systems of their route.");
    new_game(s);
    s.say("Turn left (up the hall), a few steps to the row of the bridge's terminal,");
    s.say("sideways to the hall's left wall, turn to it and use it.");
    s.hold("Left", 33).hold("W", 14).wait(20).hold("Z", 36).wait(10).hold("Left", 33).hold("Space").wait(60);
    s.capture("bridge");
    s.say("G opens the star map: the Dark Beings will destroy 4 more systems.");
    s.hold("G").wait(40).capture("star-map");
    s.say("They stay at the first system of their route, then destroy it: the clip");
    s.say("plays in the map.");
    s.until(1760).capture("first-stay");
    s.until(1960).capture("destroyed");
    s.say("On their way to the third system: Esc into the hall, the game saved in slot 7,");
    s.say("Esc.");
    s.until(3500).hold("Esc").wait(60).capture("back-aboard");
    save_half_way(s, 7);
    dawdler_second_half(s);
    return s.text();
}

std::string loaded_dawdler_script() { return from_the_save("The dawdler's", 7, dawdler_second_half); }

namespace {

// From the start, sideways down the hall two cells and ahead to its right
// wall: the star map's terminal, used.
void to_the_star_map_terminal(ScriptWriter& s) {
    s.say("Two cells sideways to the left, ahead to the star map's terminal, Space.");
    s.hold("Z", 20).hold("W", 30).hold("Space").wait(60);
}

// From the bridge's terminal, where the space screens leave the hero, to
// the ship's other terminals: the automap's across the hall, then the
// teleport's and the pod's in its bottom wall; each is left with Esc.
void the_ships_terminals(ScriptWriter& s) {
    s.say("Turn round and across the hall to the automap's terminal.");
    s.hold("Right", 66).hold("W", 45).hold("Space").wait(60).capture("automap").hold("Esc").wait(30);
    s.say("A step back, a quarter turn right, down to the hall's bottom wall and a step");
    s.say("right: the teleport's terminal (the Didoz Uraz is in reach); then the next one to");
    s.say("the right: the pod's.");
    s.hold("X", 8).hold("Right", 33).hold("W", 48).hold("C", 10).hold("Space").wait(60).capture("teleport");
    s.hold("Esc").wait(30);
    s.hold("X", 4).hold("C", 12).hold("W", 10).hold("Space").wait(60).capture("pod").hold("Esc").wait(30);
}

// From the saved game's moment on (the second bomb complete, by the half-open
// door at the hall's upper end) to the victory.
void victory_second_half(ScriptWriter& s) {
    s.say("Back to the bridge's terminal.");
    s.hold("Z", 30);
    to_the_bridge(s, 24);
    s.capture("bridge-again");
    s.say("Still in the launch area: the second blast zeroes the Didoz Uraz again.");
    s.wait(300).click(600, 360).click(530, 380).click(570, 360);
    const uint64_t launch = s.now() - 6;
    s.until(launch + 146).capture("second-blast");
    s.say("The victory: its picture, its clip, the second picture; a key starts a new");
    s.say("game with the menu.");
    s.until(launch + 379).capture("victory-picture");
    s.until(launch + 599).capture("victory");
    s.until(launch + 1679).capture("victory-end");
    s.hold("Space").wait(200).capture("menu");
    s.quit();
}

// From the new game up the hall for six Stasis units and the Nova bomb, and
// into the bridge.
void stasis_and_bomb_to_the_bridge(ScriptWriter& s) {
    s.say("Up the hall: the Stasis part at its lower end, the Nova part on the left,");
    s.say("then the Stasis row and the Nova row at its upper end.");
    s.hold("Left", 33).hold("Z", 13).hold("X", 12).hold("W", 40).hold("C", 20).capture("stasis-units");
    s.hold("W", 5).hold("Z", 20).capture("bomb-assembled");
    to_the_bridge(s, 25);
    s.capture("bridge");
}

}  // namespace

std::string victory_script() {
    ScriptWriter s;
    s.say("The victory: six Stasis units and the Nova bomb, a jump to Verita where the");
    s.say("Didoz Uraz waits, two blasts.");
    new_game(s);
    stasis_and_bomb_to_the_bridge(s);
    s.say("A look round from the bridge: the scanner (S; Esc back), the star map (G; its");
    s.say("Bridge button back) and the cockpit (C; P back).");
    s.hold("S").wait(40).capture("scanner").hold("Esc").wait(40);
    s.hold("G").wait(40).capture("star-map").click(115, 392).wait(40);
    s.hold("C").wait(40).capture("cockpit").hold("P").wait(40);
    s.say("A course to the gate of Verita (lower left), full throttle, time factor 16.");
    s.click(80, 280).click(446, 448).click(600, 415).wait(700).capture("at-the-gate");
    s.say("The gauge has lit: jump.");
    s.click(530, 450).wait(60).capture("verita");
    s.say("To the middle of Verita, where the Didoz Uraz is.");
    s.click(320, 172).click(446, 448).click(600, 415).wait(800).capture("launch-area");
    s.click(600, 360).click(530, 380).capture("nova-mode-4").click(570, 360);
    s.wait(100).capture("blast");
    s.wait(400).capture("halted");
    s.say("The Dark Beings halt. Back into the ship for the parts of a second bomb.");
    s.hold("Esc").wait(60).capture("back-aboard");
    the_ships_terminals(s);
    s.say("Turn round, a step left, up the hall to its upper end and sideways along it:");
    s.say("the Nova row again (a second bomb), the half-open door, the steps, the pad room");
    s.say("and the device bay. Space in the reactor's room: the dialog offers it; Esc.");
    s.hold("X", 4).hold("Right", 68).hold("Z", 9).hold("W", 45).hold("C", 104).capture("second-bomb");
    s.hold("Space").wait(40).capture("item-found").hold("Esc").wait(30);
    s.say("Back through the pad room to the door; standing still (how fast the hero walks");
    s.say("is not part of a saved game):");
    s.hold("Z", 72).wait(30);
    save_half_way(s, 4);
    victory_second_half(s);
    return s.text();
}

std::string loaded_victory_script() { return from_the_save("The victory's", 4, victory_second_half); }

std::string boarded_script() {
    ScriptWriter s;
    s.say("Boarded: with six Stasis units and the bomb, a slow course to the gate of");
    s.say("Verita; the home system's ships break the hull and board, and in Verita the");
    s.say("Didoz Uraz boards as well. Back in the hall the boarders hunt the hero.");
    new_game(s);
    stasis_and_bomb_to_the_bridge(s);
    s.say("The cockpit (C) and back (P); the gate of Verita at time factor 16, the");
    s.say("throttle left as it is.");
    s.hold("C").wait(40).capture("cockpit").hold("P").wait(40);
    s.click(80, 280).click(600, 415);
    s.say("The beams break the hull: INTRUDERS ABOARD.");
    s.wait(3900).capture("boarded");
    s.say("Jump; to the middle of Verita; the Nova panel, mode 4, launch (the broken");
    s.say("ship has not reached the launch area: nothing is launched). The Didoz Uraz");
    s.say("boards.");
    s.click(530, 450).wait(60).capture("verita");
    s.click(320, 172).wait(800).capture("course");
    s.click(600, 360).click(530, 380).click(570, 360).wait(500).capture("no-launch");
    s.say("Esc into the hall at the bridge's terminal: a short step sideways, a quarter");
    s.say("turn left and short steps forward along the hall's left wall.");
    s.hold("Esc").wait(60).capture("back-aboard");
    s.hold("C", 4).hold("Left", 33).capture("turned");
    for (int step = 0; step < 8; ++step) s.hold("W", 3).wait(3);
    s.capture("steps");
    s.say("Turn round, a step off the wall, down the hall to the decks' door and face it.");
    s.hold("Right", 66).hold("C", 6).hold("W", 22).hold("Left", 33).capture("at-the-door");
    s.say("The boarders come in through the door, drawn, and shoot him down.");
    for (int k = 1; k <= 8; ++k) s.wait(100).capture("hunted-" + std::to_string(k));
    s.wait(200).capture("dead");
    s.quit();
    return s.text();
}

std::string editor_script() {
    ScriptWriter s;
    s.say("The galaxy editor, in a game folder without a galaxy (drune_demo <folder>");
    s.say("--no-galaxy): a new game aboard the hero's ship as ever.");
    new_game(s);
    to_the_star_map_terminal(s);
    s.capture("editor");
    s.say("The cursor in the top view, Add; again lower left, Add: two new stars.");
    s.click(200, 120).click(349, 35).wait(10).click(100, 250).click(349, 35).wait(10).capture("stars-added");
    s.say("Save writes PACS\\STARS.DAT; Esc starts a campaign in this galaxy and shows its");
    s.say("star map, the hero's ship at one of the new stars.");
    s.click(605, 437).wait(20).capture("galaxy-saved");
    s.hold("Esc").wait(150).capture("new-campaign");
    s.say("Esc: aboard, at the terminal; Space there again: the star map of the new galaxy.");
    s.hold("Esc").wait(60).capture("aboard");
    s.hold("Space").wait(60).capture("star-map").hold("Esc").wait(30);
    s.quit();
    return s.text();
}

}  // namespace testdata
