// Raw 2,352-byte sectors of a data track as a disc carries them: the sync
// pattern, the header (the sector's address in BCD and its mode), the user
// data, and for form 1 the EDC (a CRC-32 over the sector) and the ECC (the P
// and Q Reed-Solomon parity over the header and data).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace testdata {

inline constexpr uint32_t kRawSector = 2352;
using RawSector = std::array<uint8_t, kRawSector>;

// MODE1 sector `lba` (sector 0 lies at 00:02:00) holding 2,048 bytes of `user`.
RawSector mode1_sector(uint32_t lba, const uint8_t* user);
// MODE2 form 1 sector `lba` holding 2,048 bytes of `user`; the subheader
// marks it data, and the last of a file when `end_of_file`.
RawSector mode2_form1_sector(uint32_t lba, const uint8_t* user, bool end_of_file = false);

// The CD-ROM EDC of `size` bytes: CRC-32 with the polynomial x^32 + x^31 +
// x^16 + x^15 + x^4 + x^3 + x + 1, least significant bit first, from 0.
uint32_t cd_edc(const uint8_t* bytes, size_t size);

}  // namespace testdata
