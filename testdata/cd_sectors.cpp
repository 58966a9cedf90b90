#include "testdata/cd_sectors.h"

#include <cstring>

namespace testdata {

namespace {

struct Tables {
    uint32_t edc[256];
    uint8_t f[256];  // x * a in GF(2^8) with x^8 + x^4 + x^3 + x^2 + 1
    uint8_t b[256];  // the inverse of a -> a ^ (x * a)
    Tables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t e = i;
            for (int k = 0; k < 8; ++k) e = (e >> 1) ^ (e & 1 ? 0xD8018001u : 0);
            edc[i] = e;
            uint32_t j = (i << 1) ^ (i & 0x80 ? 0x11D : 0);
            f[i] = static_cast<uint8_t>(j);
            b[i ^ j] = static_cast<uint8_t>(i);
        }
    }
};
const Tables& tables() {
    static const Tables t;
    return t;
}

// The parity of one code (P: 86 vectors of 24 bytes; Q: 52 diagonals of 43)
// over the sector from its header (offset 12) on, written to `out`: the first
// parity byte of every vector, then the second.
void parity(const uint8_t* from, int majors, int minors, int major_step, int minor_step, uint8_t* out) {
    const Tables& t = tables();
    const int size = majors * minors;
    for (int major = 0; major < majors; ++major) {
        int index = (major >> 1) * major_step + (major & 1);
        uint8_t a = 0, b = 0;
        for (int minor = 0; minor < minors; ++minor) {
            uint8_t v = from[index];
            index += minor_step;
            if (index >= size) index -= size;
            a ^= v;
            b ^= v;
            a = t.f[a];
        }
        a = t.b[t.f[a] ^ b];
        out[major] = a;
        out[major + majors] = a ^ b;
    }
}

void put_ecc(RawSector& s) {
    parity(s.data() + 12, 86, 24, 2, 86, s.data() + 2076);
    parity(s.data() + 12, 52, 43, 86, 88, s.data() + 2248);
}

void put_sync_and_header(RawSector& s, uint32_t lba, uint8_t mode) {
    s.fill(0);
    std::memset(s.data() + 1, 0xFF, 10);
    const uint32_t f = lba + 150;
    auto bcd = [](uint32_t v) { return static_cast<uint8_t>((v / 10) << 4 | v % 10); };
    s[12] = bcd(f / 4500);
    s[13] = bcd(f / 75 % 60);
    s[14] = bcd(f % 75);
    s[15] = mode;
}

void put32le(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

uint32_t cd_edc(const uint8_t* bytes, size_t size) {
    const Tables& t = tables();
    uint32_t e = 0;
    for (size_t i = 0; i < size; ++i) e = (e >> 8) ^ t.edc[(e ^ bytes[i]) & 0xFF];
    return e;
}

RawSector mode1_sector(uint32_t lba, const uint8_t* user) {
    RawSector s;
    put_sync_and_header(s, lba, 1);
    std::memcpy(s.data() + 16, user, 2048);
    put32le(s.data() + 2064, cd_edc(s.data(), 2064));
    put_ecc(s);
    return s;
}

RawSector mode2_form1_sector(uint32_t lba, const uint8_t* user, bool end_of_file) {
    RawSector s;
    put_sync_and_header(s, lba, 2);
    // Subheader, twice: file 0, channel 0, data (and end of file), no coding.
    const uint8_t sub[4] = {0, 0, static_cast<uint8_t>(0x08 | (end_of_file ? 0x81 : 0)), 0};
    std::memcpy(s.data() + 16, sub, 4);
    std::memcpy(s.data() + 20, sub, 4);
    std::memcpy(s.data() + 24, user, 2048);
    put32le(s.data() + 2072, cd_edc(s.data() + 16, 2056));
    // A form 1 sector's ECC is taken with its header as zeros.
    uint8_t header[4];
    std::memcpy(header, s.data() + 12, 4);
    std::memset(s.data() + 12, 0, 4);
    put_ecc(s);
    std::memcpy(s.data() + 12, header, 4);
    return s;
}

}  // namespace testdata
