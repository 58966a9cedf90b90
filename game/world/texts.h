// The in-game texts, one table per role. They are byte strings in the code
// of the game's fonts (glyphs from the blank up), shown as they stand.
#pragma once

#include <cstdint>

// What the Dark Beings' advance shows on the status line: the text, then the
// destroyed system's name.
enum DarkBeingsText { DESTROYED_SYSTEM, DARK_BEINGS_TEXT_COUNT };
extern const char* const DARK_BEINGS_TEXTS[DARK_BEINGS_TEXT_COUNT];

// Status messages of the interior controls.
extern const char* const SCREENSHOT_FAILED_TEXT;

// The names of the sixteen object types by type (the level kind of the
// hero's own ship is 13 and that of a planet base 14).
inline constexpr int OBJECT_TYPE_NAME_COUNT = 16;
extern const char* const OBJECT_TYPE_NAMES[OBJECT_TYPE_NAME_COUNT];

// The in-game menu: its two confirm questions (0 load, 1 save), the quit
// question, the notices shown over a slot while it is read or written, and
// the words that head a failed save or a refused load.
extern const char* const MENU_QUESTIONS[2];
extern const char* const QUIT_QUESTION;
extern const char* const SAVING_NOTICE;
extern const char* const LOADING_NOTICE;
extern const char* const SAVE_FAILED_TEXT;
extern const char* const LOAD_REFUSED_TEXT;
extern const char* const DAMAGED_SLOT_TEXT;

// The devices by slot.
extern const char* const DEVICE_NAMES[18];
// The four weapons by number.
extern const char* const WEAPON_NAMES[4];
// A level label: its seventh character is replaced by the level digit.
extern const char* const WEAPON_LABEL;
inline constexpr int LEVEL_DIGIT_POSITION = 6;

// The cockpit's device panel and target data.
extern const char* const WEAR_LABEL;
extern const char* const CHARGE_LABEL;
extern const char* const NOT_INSTALLED_TEXT;
extern const char* const TARGET_DISABLED_TEXT;
extern const char* const DISTANCE_UNIT_TEXT;
extern const char* const SPEED_UNIT_TEXT;

// Races of a star system: 0..2 the three races, 3 mixed (any larger value
// read from a file counts as mixed too).
extern const char* const RACE_NAMES[4];
// Number words from zero up, for planet and hyperlink counts.
extern const char* const NUMBER_WORDS[8];

// The star map's information panel, one line after the other.
struct SystemInfoTexts {
    const char* destroyed;  // line 1 of a destroyed system
    const char* planets;    // follows race and number word
    const char* base;       // followed by the base planet's name
    const char* no_ships_known;
    const char* ships_present;
    const char* station;
    const char* dark_beings_ship;
    const char* link_singular;  // follows the number word
    const char* link_plural;
    const char* planet_names[7];  // by planet index in the picture
};
extern const SystemInfoTexts SYSTEM_INFO_TEXTS;

// The star map's status line, course panel and remaining count.
struct StarMapTexts {
    const char* stasis;  // where the next Stasis unit lies
    const char* halted;
    const char* ravaging;
    const char* approaching;
    const char* remaining_caption;
    const char* remaining_singular;
    const char* remaining_plural;
    const char* all_destroyed;
    const char* course_caption;  // above the neighbour the ship heads for
    const char* find_caption;
};
extern const StarMapTexts STAR_MAP_TEXTS;

// The editor: the name of a new star, the save results.
struct StarEditorTexts {
    const char* default_name;  // 15 characters and the 0
    const char* base_entry;    // entry 15 of a ship list
    const char* saved;
    const char* save_failed;
};
extern const StarEditorTexts STAR_EDITOR_TEXTS;

// What the item-found dialog says after a device is sent home: beside the
// device's name, installed in the hero's ship or stored in its hold.
struct ItemDialogTexts {
    const char* installed;
    const char* stored;
};
extern const ItemDialogTexts ITEM_DIALOG_TEXTS;

// The teleport screen's status line under the destination and the hero's ship.
enum TeleportStatus {
    TELEPORT_TOO_FAR,
    TELEPORT_NOT_DISABLED,
    TELEPORT_CAN_BOARD,
    TELEPORT_NOT_ALONE,
    TELEPORT_CAN_VISIT,
    TELEPORT_STATUS_COUNT
};
extern const char* const TELEPORT_STATUS_TEXTS[TELEPORT_STATUS_COUNT];

// What each device does, by slot, for the pod screen's info box.
extern const char* const DEVICE_DESCRIPTIONS[18];
// The pod screen's fixed words: where the shown device lies, its three
// values, the confirmation line's verbs and joining word, and the mark of a
// value that does not apply.
struct PodTexts {
    const char* hold;
    const char* on_board;
    const char* level;
    const char* wear;
    const char* charge;
    const char* scrap;
    const char* convert;
    const char* joining;
    const char* not_applicable;
};
extern const PodTexts POD_TEXTS;

// The scanner's device list: the short level label (its fourth character is
// replaced by the level digit) and the line of a device it cannot read.
extern const char* const SHORT_LEVEL_LABEL;
inline constexpr int SHORT_LEVEL_DIGIT_POSITION = 3;
extern const char* const FITTED_LABEL;

// The scanner's remote panels: the prompt of each (disabler, damager) while
// it waits for a device of the target, and the texts of its states. A digit
// position names the character a digit replaces.
extern const char* const REMOTE_PANEL_PROMPTS[2];
struct RemotePanelTexts {
    const char* chance;         // after the chance's number
    const char* cannot_reduce;  // a level-1 device
    const char* reduce_by;      // the damage value's digit, then glyph 73h unless it is 1
    int reduce_by_digit;
    const char* active;  // after the hero's device's name
    const char* target;  // before the victim's type name
    const char* disabled_system;
    const char* class_reduced;  // the new level's digit, then the old one's
    int class_reduced_new_digit;
    int class_reduced_old_digit;
};
extern const RemotePanelTexts REMOTE_PANEL_TEXTS;

// Boarding: what the status line says after a theft or a sabotage (after
// the device's name), and when every intruder has left.
struct BoardingTexts {
    const char* stolen;
    const char* sabotaged;
    const char* all_gone;
};
extern const BoardingTexts BOARDING_TEXTS;

// The line at the bottom of the interior view on the hero's ship while
// intruders are aboard and once they are gone; the cockpit's and the
// bridge's status lines show the first.
struct IntruderAlertTexts {
    const char* aboard;
    const char* gone;
};
extern const IntruderAlertTexts INTRUDER_ALERT_TEXTS;

// The status line of the space screens: what befell a device (after its
// name), and the messages of the energy model and the enemies.
struct DeviceStatusTexts {
    const char* destroyed;
    const char* replaced;
    const char* ready;
    const char* off;
    const char* disabled;
    const char* reactivated;  // the hero's ship has energy again
    const char* decloaked;
    const char* enemy_cloaked;
};
extern const DeviceStatusTexts DEVICE_STATUS_TEXTS;
