// The spell-icon bank PACS\spelstuf.bif as the tool holds it, and the
// greying of the icons of lost abilities.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace patch {

struct TBifImage {
    int32_t offset = 0;  // in the file
    int32_t last = 0;    // offset of its last byte
    std::vector<uint8_t> bytes;
    int32_t count = 0;
    int32_t width = 0, height = 0;
};

struct SpellIconBank {
    int32_t BifImageCount = 0;
    std::vector<TBifImage> BifImages;  // image n at index n - 1
};

class BankDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a bank, checked first: the image count from the first offset must
// fit the file, and every offset must lie inside it, in ascending order.
// Throws BankDamaged.
SpellIconBank LoadSpellIconBank(const std::vector<uint8_t>& file);
// The bank written back: the index, then the images one after another.
std::vector<uint8_t> SaveSpellIconBank(const SpellIconBank& bank);

uint8_t GreyPixel(uint8_t v);
// Greys every colour of image n (1..BifImageCount) in place; throws
// BankDamaged for a number outside the bank.
void GreyIconImage(SpellIconBank& bank, int n);

// The images PATCH greys for a lost ability: its two icons (numbers from 1).
inline int LargeIconImage(int32_t gameSpellId) { return gameSpellId + 1; }
inline int SmallIconImage(int32_t gameSpellId) { return gameSpellId + 16; }

}  // namespace patch
