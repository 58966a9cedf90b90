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
