// The galaxy as the tool holds it: the first 95 star systems of
// PACS\stars.dat, their hyperlinks and enemy strengths, and the two edits
// (hyperlinks cut, enemy strength raised).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace patch {

inline constexpr int kStarCount = 95;
inline constexpr size_t kStarRecordSize = 44;
inline constexpr size_t kStarsFileMinSize = 4 + kStarRecordSize * kStarCount;
inline constexpr int32_t kNoLink = 255;

struct StarMapStar {
    int32_t x = 0, y = 0, z = 0;
    int32_t race = 0;
    std::array<int32_t, 4> links{kNoLink, kNoLink, kNoLink, kNoLink};
    int32_t strength = 0;
    int32_t unused = 0;
};
using StarRecords = std::array<StarMapStar, kStarCount>;
using StarLinks = std::array<std::array<int32_t, 4>, kStarCount>;

struct Galaxy {
    StarRecords StarMapStars;
    StarLinks StarLinksCopy;
};

// A link byte names a system the tool draws and cuts only below 95; the
// bytes 95..254 of a larger galaxy are kept in the file but are no link here.
inline bool IsStarLink(int32_t link) {
    return link >= 0 && link < kStarCount;
}

// Reads the 95 records and copies their links; a file too short for them
// throws vcl::EInOutError.
Galaxy ReadStarsFile(const std::vector<uint8_t>& file, const std::filesystem::path& path = "PACS\\stars.dat");
void RestoreLinksFromCopy(Galaxy& g);
void CutHyperlink(StarRecords& stars, int a, int b);
// Links from the copy, then 0, 3 or 6 pairs cut.
void ApplyLinksDamage(Galaxy& g, int32_t index);

// The galaxy file as PATCH writes it from the galaxy it starts from: links
// of the first 95 records cut for linksIndex, enemy strengths raised by
// enemyIndex (at most 15); every other byte kept.
std::vector<uint8_t> PatchedStarsFile(const std::vector<uint8_t>& base, int32_t linksIndex, int32_t enemyIndex);

}  // namespace patch
