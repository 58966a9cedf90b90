// IFF ILBM pictures (the full-screen pictures and the palette) and screenshots.
#pragma once

#include <cstddef>
#include <cstdint>

// Offsets, from the image's start, of the data of its chunks (0 when absent).
struct IlbmChunks {
    uint32_t bmhd = 0;
    uint32_t cmap = 0;
    uint32_t cmap_length = 0;
    uint32_t body = 0;
    uint32_t body_length = 0;
};

// Finds BMHD, CMAP and BODY by scanning for their tags. Only chunks whose
// length field and data lie inside the image count; false when BMHD, CMAP or
// BODY is missing.
bool find_ilbm_chunks(const uint8_t* image, size_t size, IlbmChunks& chunks);

// ByteRun1 unpacking of `rows` rows of `width` bytes. Returns 1 when a row
// would produce more than `width` bytes or the source runs out (the rest of
// the picture is then left as it was), else 0.
int unpack_byterun1(const uint8_t* source, size_t source_size, uint8_t* destination, int width, int rows);

// ByteRun1 packing of one row / of `rows` rows at `pitch`; each returns the
// packed length. The whole picture is padded to an even length.
// A row of n bytes packs into at most n + (n + 127) / 128 bytes.
size_t pack_row_byterun1(const uint8_t* row, int width, uint8_t* out);
size_t pack_rows_byterun1(const uint8_t* pixels, int width, int rows, int pitch, uint8_t* out);
inline constexpr size_t packed_size_bound(int width, int rows) {
    return size_t(rows) * (size_t(width) + (size_t(width) + 127) / 128) + 1;
}

// The four full-screen pictures by number: 0 and 3 the victory, 1 the lost
// game, 2 the start picture.
inline constexpr int PICTURE_COUNT = 4;
extern const char* const PICTURE_FILES[PICTURE_COUNT];
inline constexpr int PICTURE_WIDTH = 640;
inline constexpr int PICTURE_ROWS = 480;

// Pool handle of the picture show_picture loaded last; the caller frees it.
extern uint32_t picture_handle;

// Loads and shows picture n. 0 when it is not shown: the file is missing or
// is a folder, does not fit the pool, or cannot be read (picture_problem
// says which); nothing of it is kept then. A damaged picture is shown as far
// as it unpacks.
[[nodiscard]] int show_picture(int n);
// Why picture n cannot be shown, for the line of the run it ends.
const char* picture_problem(int n);
// Shows an ILBM image of `size` bytes in PC memory full screen: its palette
// and as many rows of its body as unpack, the rest black.
void show_picture_buffer(uint32_t image, uint32_t size);

// Screenshots KLV00001.LBM upward, one per call, skipping names that exist.
// The counter stops at KLV99999: when that exists nothing more is written.
inline constexpr uint32_t SCREENSHOT_LAST = 99999;
// The packed picture's worst case: 480 rows of 640 bytes, each 645 packed.
inline constexpr uint32_t SCREENSHOT_PACK_BUFFER = 480 * 645;
// The picture is written under a temporary name and renamed when whole.
inline constexpr const char* SCREENSHOT_TEMPORARY = "KLVSHOT.TMP";
// False when nothing was written (no free name, no pool block, a file that
// cannot be created or written); no partial file is left then.
[[nodiscard]] bool save_screenshot();
// The name the next screenshot tries first, and its counter (for tests).
const char* screenshot_name();
void set_screenshot_counter(uint32_t counter);
// Writes `packed` as an ILBM file of width x rows, with the header of the
// image `header` (the palette picture); false (after the game's message)
// when the file cannot be created or written.
bool write_ilbm_file(const char* name, const uint8_t* header, size_t header_size, int width, int rows,
                     const uint8_t* packed, uint32_t packed_length);

// Text helpers of the file names.
char* write_decimal_digits(uint32_t value, char* destination);
char* format_decimal_padded(uint32_t value, int width, char* destination);
