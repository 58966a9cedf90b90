// Pair-packed pictures (most .PAC screens and the entries of
// PACS\MAPSIDES.WAC): a chain of blocks, each with its own table of byte
// pairs, expanded into one continuous byte stream.
#pragma once

#include <cstdint>

#include "platform/memory_pool.h"
#include "platform/video.h"

inline constexpr uint32_t PAIR_TABLE_SIZE = 256;  // pairs per block at most
inline constexpr uint32_t PAIR_MORE_BLOCKS = 0x8000;

// Expands every block of the chain at `source` (`source_size` bytes may be
// read) into `destination`, which has room for `capacity` bytes. The chain is
// checked and measured first: a block that leaves the source, has more than
// 256 pairs, or would expand past `capacity` refuses the whole picture and
// nothing is written. Returns the bytes written, or -1 when refused.
int64_t unpack_pairs(uint32_t source, uint32_t source_size, uint32_t destination, uint32_t capacity);
// The bytes the chain at `source` expands to, or -1 when it is damaged or
// would expand past `capacity` (the first walk of unpack_pairs).
int64_t pair_packed_size(uint32_t source, uint32_t source_size, uint32_t capacity);
// Checks a whole bank of screen pictures (PACS\MAPSIDES.WAC) when it is
// loaded: every entry inside the file and expanding within the back buffer.
// Null when it is sound, else the reason.
const char* pair_packed_screen_bank_check(uint32_t bank, uint32_t size);
// The same from the pool block of a handle; a full screen by default.
int64_t c_unpack_pairs(PoolHandle handle, uint32_t destination, uint32_t capacity = BACK_BUFFER_SIZE);
