// The in-game texts, one table per role.
#pragma once

// What the Dark Beings' advance shows on the status line: the text, then the
// destroyed system's name.
enum DarkBeingsText { DESTROYED_SYSTEM, DARK_BEINGS_TEXT_COUNT };
extern const char* const DARK_BEINGS_TEXTS[DARK_BEINGS_TEXT_COUNT];

// Status messages of the interior controls.
extern const char* const SCREENSHOT_FAILED_TEXT;
