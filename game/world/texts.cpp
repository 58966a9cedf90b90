#include "world/texts.h"

const char* const DARK_BEINGS_TEXTS[DARK_BEINGS_TEXT_COUNT] = {
    "THE DARK BEINGS HAVE DESTROYED",
};

const char* const SCREENSHOT_FAILED_TEXT = "SCREENSHOT NOT SAVED";
