/*
 * Holds the game's fixed display strings: single messages, arrays indexed by slot, object type,
 * race or count, and structs of grouped texts. The structs are aggregate-initialised, so each
 * value lands in the field at the same place in its declaration, and the order here must follow
 * it.
 */
#include "world/texts.h"

const char* const DARK_BEINGS_TEXTS[DARK_BEINGS_TEXT_COUNT] = {
    "THE DARK BEINGS HAVE DESTROYED",
};

const char* const SCREENSHOT_FAILED_TEXT = "SCREENSHOT NOT SAVED";

// Entries 0 to 13 follow the OBJ_ numbering: race blocks of four with the station last, then
// OBJ_BLACK_SHIP and OBJ_HERO_SHIP.
const char* const OBJECT_TYPE_NAMES[OBJECT_TYPE_NAME_COUNT] = {
    "IMPERIAL SCOUT",  "IMPERIAL ENFORCER", "IMPERIAL CRUISER", "IMPERIAL STARBASE",
    "VARG STALKER",    "VARG DESTROYER",    "VARG ANNIHILATOR", "VARG TOWER",
    "PIRATE MARAUDER", "PIRATE FRIGATE",    "PIRATE GALLEON",   "PIRATE HIDEOUT",
    "DIDOZ URAZ",      "YOUR SHIP",         "PLANET BASE",      "MISSILE"};

const char* const MENU_QUESTIONS[2] = {"LOAD THIS GAME?", "SAVE HERE?"};
const char* const QUIT_QUESTION = "QUIT THE GAME?";
const char* const SAVING_NOTICE = "SAVING...";
const char* const LOADING_NOTICE = "LOADING...";
const char* const SAVE_FAILED_TEXT = "SAVE FAILED";
const char* const LOAD_REFUSED_TEXT = "CANNOT LOAD";
const char* const DAMAGED_SLOT_TEXT = "DAMAGED SAVE";

// In slot order: CLOAK is SLOT_CLOAK (0), HULL is SLOT_HULL (10) and ION BEAM is SLOT_WEAPON_3
// (17).
const char* const DEVICE_NAMES[18] = {"CLOAK",        "SHIELD",   "DECLOAKER", "BOOSTER",    "DRAIN",    "DEFLECTOR",
                                      "ANTI-MISSILE", "DISGUISE", "DISABLER",  "DAMAGER",    "HULL",     "SCANNER",
                                      "HACK DEFENCE", "REACTOR",  "LASER",     "PLASMA GUN", "MISSILES", "ION BEAM"};

// The last four device names again, so weapon i names slot SLOT_WEAPON_0 + i.
const char* const WEAPON_NAMES[4] = {"LASER", "PLASMA GUN", "MISSILES", "ION BEAM"};

const char* const WEAPON_LABEL = "LEVEL 0 ";

const char* const WEAR_LABEL = "WEAR";
const char* const CHARGE_LABEL = "CHARGE";
const char* const NOT_INSTALLED_TEXT = "NOT INSTALLED";
const char* const TARGET_DISABLED_TEXT = "DISABLED";
const char* const DISTANCE_UNIT_TEXT = " KM";
const char* const SPEED_UNIT_TEXT = " KM/S";

// The first three follow the race blocks of the object types (type >> 2 for types 0 to 11).
const char* const RACE_NAMES[4] = {"Imperial", "Varg", "Pirate", "Mixed"};

// Indexed by the count itself, so 0 reads no; counts go up to 7.
const char* const NUMBER_WORDS[8] = {"no", "one", "two", "three", "four", "five", "six", "seven"};

// The singular comes before the plural for the hyperlink count; the last member holds seven
// ordinals from Prime onward.
const SystemInfoTexts SYSTEM_INFO_TEXTS = {
    "Destroyed by the Dark Beings",
    "planets",
    "Base on",
    "No ships known",
    "Ships present",
    "A station is here",
    "The Didoz Uraz is here",
    "hyperlink",
    "hyperlinks",
    {"Prime", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh"},
};

// As in the system texts, the singular form comes before the plural.
const StarMapTexts STAR_MAP_TEXTS = {
    "A Stasis unit waits at",
    "The Dark Beings are halted at",
    "The Dark Beings ravage",
    "The Dark Beings approach",
    "The Dark Beings will destroy",
    "more system",
    "more systems",
    "The Dark Beings have destroyed all",
    "Heading for the gate to",
    "Find:",
};

const StarEditorTexts STAR_EDITOR_TEXTS = {
    "New star       ",
    "Planetary base",
    "Galaxy saved",
    "Galaxy NOT saved: the file could not be written",
};

const ItemDialogTexts ITEM_DIALOG_TEXTS = {"INSTALLED IN YOUR SHIP", "STORED IN THE HOLD"};

const char* const TELEPORT_STATUS_TEXTS[TELEPORT_STATUS_COUNT] = {
    "OUT OF TELEPORT RANGE", "SHIP IS NOT DISABLED", "READY TO BOARD", "OTHER SHIPS ARE NEAR", "READY TO BEAM DOWN"};

// In the same slot order as DEVICE_NAMES, one description per slot.
const char* const DEVICE_DESCRIPTIONS[18] = {"HIDES THE SHIP FROM ENEMY SENSORS WHILE IT RUNS.",
                                             "A FIELD THAT TAKES THE BLOWS BEFORE THE HULL DOES.",
                                             "SHOWS CLOAKED SHIPS NEARBY.",
                                             "MORE SPEED FOR A WHILE.",
                                             "DRAINS THE ENERGY OF THE TARGET.",
                                             "TURNS SHOTS AWAY FROM THE SHIP.",
                                             "SHOOTS DOWN MISSILES AIMED AT THE SHIP.",
                                             "MAKES THE SHIP LOOK LIKE ANOTHER.",
                                             "SHUTS DOWN A DEVICE OF THE TARGET.",
                                             "DAMAGES A DEVICE OF THE TARGET.",
                                             "THE SHIP'S ARMOUR: MORE HULL POINTS.",
                                             "READS THE FIT OF OTHER SHIPS.",
                                             "KEEPS HOSTILE PROGRAMS OUT OF THE SHIP.",
                                             "MAKES THE ENERGY ALL DEVICES USE.",
                                             "THE FIRST WEAPON.",
                                             "THE SECOND WEAPON.",
                                             "THE THIRD WEAPON.",
                                             "THE FOURTH WEAPON."};

const PodTexts POD_TEXTS = {"HOLD", "ABOARD", "LEVEL", "WEAR", "CHARGE", "SCRAP", "CONVERT", "LEVEL", "N/A"};

const char* const SHORT_LEVEL_LABEL = "LV 0";
const char* const FITTED_LABEL = "FITTED";

const char* const REMOTE_PANEL_PROMPTS[2] = {"PICK DEVICE TO STOP", "PICK DEVICE TO HIT"};

const RemotePanelTexts REMOTE_PANEL_TEXTS = {
    "% chance to break in",
    "Cannot be reduced",
    "Reduce by 0 level",
    10,
    " ACTIVE",
    "Target: ",
    "Stopped: ",
    "now level 0, was 0",
    10,
    17,
};

const BoardingTexts BOARDING_TEXTS = {
    "STOLEN BY INTRUDERS",
    "SABOTAGED BY INTRUDERS",
    "THE INTRUDERS HAVE LEFT THE SHIP",
};

const IntruderAlertTexts INTRUDER_ALERT_TEXTS = {
    "INTRUDERS ABOARD",
    "INTRUDERS REPELLED",
};

const DeviceStatusTexts DEVICE_STATUS_TEXTS = {
    "DESTROYED", "REPLACED", "READY", "OFF", "DISABLED", "SHIP REACTIVATED", "YOU HAVE BEEN DECLOAKED", "ENEMY CLOAKED",
};
