// The galaxy file PACS\STARS.DAT: a 32-bit count and that many star systems,
// an image of star_count and star_table; PACS\STARS.BAK keeps the previous one.
#pragma once

#include <cstdint>

inline constexpr const char* STARS_FILE = "PACS\\STARS.DAT";
inline constexpr const char* STARS_BACKUP = "PACS\\STARS.BAK";

// Reads the galaxy file over star_count and star_table. Null when it was read
// or there is none (the table then stays as it is, empty at start-up);
// otherwise why it cannot be used, and nothing is read.
[[nodiscard]] const char* load_stars_file();
// Writes star_count and the first `byte_size` / 44 systems as the new galaxy
// file, the previous one becoming the backup. False when the new file could
// not be written; both earlier versions are then kept. The new file goes to
// the disk whole before the renames; a start that finds it complete with no
// galaxy file beside it takes it.
[[nodiscard]] bool save_stars_file(uint32_t byte_size);
