/*
 * Builds texture sets procedurally. texture_set derives a seed per texture from the set's seed and
 * index, picks one of five patterns from its hash, and fills 128 x 128 texels through texel. texel
 * takes a shade from the pattern, shifts it by hashed noise and adds a colour ramp chosen from the
 * seed and pattern. mix hashes every choice, so equal arguments give equal bytes.
 */
#include "texture.h"

#include <algorithm>
#include <stdexcept>

namespace testdata {

namespace {

uint32_t mix(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

// One texel: a colour ramp of 16 palette entries and a shade 0..15.
uint8_t texel(int pattern, uint32_t seed, int u, int v) {
    uint32_t noise = mix(seed * 16411u + static_cast<uint32_t>(v * 128 + u)) & 3;
    int shade = 8;
    switch (pattern) {
        case 0: {  // bricks
            int row = v / 16;
            // Odd rows shift by 16 texels, so the bricks stagger by half a brick.
            int col = (u + (row & 1) * 16) / 32;
            bool mortar = v % 16 == 0 || (u + (row & 1) * 16) % 32 == 0;
            shade = mortar ? 3 : 9 + static_cast<int>(mix(seed + row * 8 + col) % 4);
            break;
        }
        case 1: {  // plates with rivets
            int pu = u % 64, pv = v % 64;
            bool edge = pu == 0 || pv == 0 || pu == 63 || pv == 63;
            bool rivet = (pu == 6 || pu == 57) && (pv == 6 || pv == 57);
            shade = rivet ? 15 : edge ? 4 : 10 - (pu + pv) / 32;
            break;
        }
        case 2:  // stripes
            shade = ((u + v) / 8) % 2 ? 12 : 6;
            break;
        case 3:  // checker
            shade = ((u / 32) + (v / 32)) % 2 ? 11 : 5;
            break;
        default: {  // rings
            int du = u - 64, dv = v - 64;
            // The squared distance from (64, 64) sets the band: du = dv = 12 gives 288 / 96 = 3,
            // shade 7.
            shade = 4 + ((du * du + dv * dv) / 96) % 10;
            break;
        }
    }
    // noise is 0..3, so the shade moves by -1..+2; a rivet's 15 stays 15.
    shade = std::min(15, shade + static_cast<int>(noise) - 1);
    if (shade < 0) shade = 0;
    // Ramps 1..14 keep every byte within 16..239; one texture has one ramp.
    int ramp = 1 + static_cast<int>(mix(seed * 31u + static_cast<uint32_t>(pattern)) % 14);
    return static_cast<uint8_t>(ramp * 16 + shade);
}

}  // namespace

std::vector<uint8_t> texture_set(int count, uint32_t seed) {
    if (count < 1 || count > 70) throw std::invalid_argument("a texture set holds 1 to 70 textures");
    std::vector<uint8_t> out(static_cast<size_t>(count) * kTextureBytes);
    for (int t = 0; t < count; ++t) {
        uint32_t s = seed * 101u + static_cast<uint32_t>(t);
        int pattern = static_cast<int>(mix(s) % 5);
        for (int v = 0; v < kTextureSide; ++v)
            for (int u = 0; u < kTextureSide; ++u)
                out[static_cast<size_t>(t) * kTextureBytes + v * kTextureSide + u] = texel(pattern, s, u, v);
    }
    return out;
}

}  // namespace testdata
