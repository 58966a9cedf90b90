/*
 * Parses the 95 fixed-size star records of the galaxy file and keeps a copy of their links, so
 * every round of hyperlink cuts starts again from the file's own links. PatchedStarsFile rereads a
 * base file, cuts the pairs chosen by linksIndex and writes back just the link and strength bytes
 * of each record.
 */
#include "stars_file.h"

#include <algorithm>

#include "vcl/files.h"

namespace patch {
namespace {

// Records follow a 4-byte header; record 2 starts at 4 + 44 * 2 = 92.
constexpr size_t record(int r) {
    return 4 + kStarRecordSize * static_cast<size_t>(r);
}

int32_t i32_at(const std::vector<uint8_t>& f, size_t at) {
    return static_cast<int32_t>(f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<uint32_t>(f[at + 3]) << 24);
}

struct CutPair {
    int a, b;
};
// Star pairs cut in this order: level 1 cuts the first three, level 2 all six.
constexpr CutPair kCuts[6] = {{40, 54}, {9, 42}, {43, 46}, {75, 66}, {85, 89}, {49, 23}};

}  // namespace

Galaxy ReadStarsFile(const std::vector<uint8_t>& file, const std::filesystem::path& path) {
    if (file.size() < kStarsFileMinSize)
        throw vcl::EInOutError("read past the end of " + path.string(), path);
    Galaxy g;
    for (int r = 0; r < kStarCount; ++r) {
        StarMapStar& s = g.StarMapStars[r];
        size_t at = record(r);
        s.x = i32_at(file, at);
        s.y = i32_at(file, at + 4);
        s.z = i32_at(file, at + 8);
        s.race = file[at + 24];
        for (int k = 0; k < 4; ++k) s.links[k] = file[at + 20 + k];
        s.strength = file[at + 13];
        g.StarLinksCopy[r] = s.links;
    }
    return g;
}

void RestoreLinksFromCopy(Galaxy& g) {
    for (int r = 0; r < kStarCount; ++r) g.StarMapStars[r].links = g.StarLinksCopy[r];
}

void CutHyperlink(StarRecords& stars, int a, int b) {
    for (int32_t& link : stars[a].links)
        if (link == b) link = kNoLink;
    for (int32_t& link : stars[b].links)
        if (link == a) link = kNoLink;
}

void ApplyLinksDamage(Galaxy& g, int32_t index) {
    RestoreLinksFromCopy(g);
    // Index 1 gives 3 pairs; 5 is clamped to 2 and gives 6; a negative index gives none.
    int pairs = std::clamp(index, 0, 2) * 3;
    for (int i = 0; i < pairs; ++i) CutHyperlink(g.StarMapStars, kCuts[i].a, kCuts[i].b);
}

std::vector<uint8_t> PatchedStarsFile(const std::vector<uint8_t>& base, int32_t linksIndex, int32_t enemyIndex) {
    Galaxy g = ReadStarsFile(base);
    ApplyLinksDamage(g, linksIndex);
    std::vector<uint8_t> out = base;
    for (int r = 0; r < kStarCount; ++r) {
        const StarMapStar& s = g.StarMapStars[r];
        size_t at = record(r);
        for (int k = 0; k < 4; ++k) out[at + 20 + k] = static_cast<uint8_t>(s.links[k]);
        // Strength 12 with enemyIndex 5 becomes 15, not 17; a negative enemyIndex adds nothing.
        out[at + 13] = static_cast<uint8_t>(std::min(s.strength + std::max(enemyIndex, 0), 15));
    }
    return out;
}

}  // namespace patch
