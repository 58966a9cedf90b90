#include "ilbm_pictures.h"

#include <cstring>

namespace {

uint32_t big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The first chunk with this tag whose data lie wholly inside the image.
bool find_chunk(const uint8_t* image, size_t size, const char* tag, uint32_t& data, uint32_t& length) {
    for (size_t at = 0; at + 8 <= size; ++at) {
        if (std::memcmp(image + at, tag, 4) != 0) continue;
        uint32_t len = big32(image + at + 4);
        if (len > size - at - 8) continue;
        data = static_cast<uint32_t>(at + 8);
        length = len;
        return true;
    }
    return false;
}

}  // namespace

bool find_ilbm_chunks(const uint8_t* image, size_t size, IlbmChunks& chunks) {
    IlbmChunks c;
    uint32_t bmhd_length = 0;
    if (!find_chunk(image, size, "BMHD", c.bmhd, bmhd_length) || !find_chunk(image, size, "CMAP", c.cmap, c.cmap_length) ||
        !find_chunk(image, size, "BODY", c.body, c.body_length))
        return false;
    chunks = c;
    return true;
}

int unpack_byterun1(const uint8_t* source, size_t source_size, uint8_t* destination, int width, int rows) {
    size_t in = 0;
    for (int row = 0; row < rows; ++row) {
        uint8_t* out = destination + size_t(row) * size_t(width);
        int produced = 0;
        while (produced < width) {
            if (in >= source_size) return 1;
            auto code = static_cast<int8_t>(source[in++]);
            if (code >= 0) {
                int n = code + 1;
                if (produced + n > width || in + size_t(n) > source_size) return 1;
                std::memcpy(out + produced, source + in, size_t(n));
                in += size_t(n);
                produced += n;
            } else if (code != -128) {
                int n = 1 - code;
                if (produced + n > width || in >= source_size) return 1;
                std::memset(out + produced, source[in++], size_t(n));
                produced += n;
            }
        }
    }
    return 0;
}

size_t pack_row_byterun1(const uint8_t* row, int width, uint8_t* out) {
    size_t written = 0;
    int i = 0;
    while (i < width) {
        int left = width - i;
        if (left >= 2 && row[i] == row[i + 1]) {
            uint8_t code = 0xFF;
            uint8_t value = row[i];
            i += 2;
            while (i < width && row[i] == value && code > 0x81) {
                --code;
                ++i;
            }
            out[written++] = code;
            out[written++] = value;
        } else {
            size_t code_at = written;
            out[written++] = 0;
            out[written++] = row[i++];
            while (i < width && out[code_at] < 0x7F) {
                int remaining = width - i;
                if (remaining > 2 && row[i] == row[i + 1] && row[i] == row[i + 2]) break;
                out[written++] = row[i++];
                ++out[code_at];
            }
        }
    }
    return written;
}

size_t pack_rows_byterun1(const uint8_t* pixels, int width, int rows, int pitch, uint8_t* out) {
    size_t total = 0;
    for (int row = 0; row < rows; ++row) total += pack_row_byterun1(pixels + size_t(row) * size_t(pitch), width, out + total);
    if (total & 1) out[total++] = 0;
    return total;
}
