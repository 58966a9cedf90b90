/*
 * Reads and writes IFF ILBM pictures. show_picture loads one of four picture files into a
 * memory-pool block. show_picture_buffer then sets the video mode and the palette, unpacks the
 * BODY chunk with ByteRun1 into the back buffer and presents it. save_screenshot picks the first
 * unused KLVnnnnn.LBM name and packs the back buffer, or VGA memory in view mode 3, into a pool
 * block. write_ilbm_file copies the palette picture's header up to BODY, patches its sizes, and
 * writes the file under a temporary name before renaming it.
 */
#include "ilbm_pictures.h"

#include <cstring>
#include <vector>

namespace {

// IFF lengths are big-endian: the bytes 00 00 01 02 give 258.
uint32_t big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The first chunk with this tag whose data lie wholly inside the image.
bool find_chunk(const uint8_t* image, size_t size, const char* tag, uint32_t& data, uint32_t& length) {
    // The scan moves one byte at a time, not chunk by chunk. A match whose length would run past
    // the end is skipped and the search goes on. Example: with size 100 and a tag at 80, room is
    // 100 - 80 - 8 = 12, so a length of 20 is skipped.
    for (size_t at = 0; at + 8 <= size; ++at) {
        if (std::memcmp(image + at, tag, 4) != 0) continue;
        uint32_t len = big32(image + at + 4);
        if (len > size - at - 8) continue;
        // The data offset is set past the 4-byte tag and the 4-byte length.
        data = static_cast<uint32_t>(at + 8);
        length = len;
        return true;
    }
    return false;
}

}  // namespace

bool find_ilbm_chunks(const uint8_t* image, size_t size, IlbmChunks& chunks) {
    // The result is built in a local, so chunks stays unchanged when any of the three chunks is
    // missing.
    IlbmChunks c;
    uint32_t bmhd_length = 0;
    if (!find_chunk(image, size, "BMHD", c.bmhd, bmhd_length) || !find_chunk(image, size, "CMAP", c.cmap, c.cmap_length) ||
        !find_chunk(image, size, "BODY", c.body, c.body_length))
        return false;
    chunks = c;
    return true;
}

// Codes 0..127 copy the next code+1 bytes. Codes -1..-127 repeat the next byte 1-code times, so
// 0xFD (-3) gives 4 copies. Code -128 is skipped. A run that would cross the end of a row is an
// error; it is not carried into the next row.
int unpack_byterun1(const uint8_t* source, size_t source_size, uint8_t* destination, int width, int rows) {
    size_t in = 0;
    for (int row = 0; row < rows; ++row) {
        uint8_t* out = destination + size_t(row) * size_t(width);
        int produced = 0;
        while (produced < width) {
            // The source ran out in the middle of a row; rows already written stay as they are.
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

// Two or more equal bytes become a repeat code that starts at 0xFF (2 copies) and drops by one per
// extra byte down to 0x81 (128 copies). Otherwise a literal starts with a count of 0 and grows up
// to 0x7F (128 bytes). Example: the row 5 5 5 7 packs to FE 05 00 07.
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
                // Two equal bytes stay inside a literal; three end it so that they can become a
                // run.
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
    // IFF chunk data are padded to an even length, and the pad byte is counted in the returned
    // length that goes into the BODY length.
    if (total & 1) out[total++] = 0;
    return total;
}

// The pictures and the screenshots stand on the PC and the video unit.
#include "file_io.h"
#include "interrupt_record.h"
#include "memory_pool.h"
#include "pc/clib.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "startup.h"
#include "video.h"
#include "world/interior/render/view_mode.h"

void cd_stop_audio();

const char* const PICTURE_FILES[PICTURE_COUNT] = {"PACS\\VIC1.PAC", "PACS\\GAMELOSE.PAC", "PACS\\GAMEIN.PAC",
                                                  "PACS\\VIC2.PAC"};
uint32_t picture_handle = 0;

int show_picture(int n) {
    // Audio is stopped and the busy mark set before the range check, so even a refused number has
    // these effects.
    cd_stop_audio();
    irq_record().busy = 0xFF;
    if (n < 0 || n >= PICTURE_COUNT) return 0;
    uint32_t size = 0;
    int32_t handle = file_open_sized(PICTURE_FILES[n], &size);
    if (handle < 0) return 0;
    auto file = static_cast<uint16_t>(handle);
    // A picture the pool cannot hold is refused like a missing one.
    PoolHandle block = size ? pool_alloc(size) : 0;
    uint32_t got = 0;
    bool read = block && file_read(file, pc::lin(pool_address(block), size), size, &got) && got == size;
    file_close(file);
    if (!read) {
        if (block) pool_free(block);
        return 0;
    }
    // The block is kept after display, and its handle is left in picture_handle.
    show_picture_buffer(pool_address(block), size);
    picture_handle = block;
    return 1;
}

const char* picture_problem(int n) {
    if (n < 0 || n >= PICTURE_COUNT) return "not found";
    const char* why = file_problem(PICTURE_FILES[n]);
    // When file_problem finds nothing wrong, the file opened and had data, so the failure lay in
    // the pool allocation or in the read.
    return why ? why : "too large for the memory pool, or unreadable";
}

void show_picture_buffer(uint32_t image, uint32_t size) {
    const uint8_t* bytes = pc::lin(image, size);
    svga_set_mode();
    page_reset();
    apply_ilbm_palette(image, size);
    uint8_t* back = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    // Clearing all 640 x 480 bytes first makes the rows a damaged body never reaches appear black.
    std::memset(back, 0, size_t(PICTURE_WIDTH) * PICTURE_ROWS);
    // The body is found by its tag and read to the image's end, whatever its
    // length says; every picture is unpacked as 640 x 480, whatever its header
    // says, and a damaged one as far as its rows unpack.
    for (size_t at = 0; at + 8 <= size; ++at) {
        if (std::memcmp(bytes + at, "BODY", 4) != 0) continue;
        (void)unpack_byterun1(bytes + at + 8, size - at - 8, back, PICTURE_WIDTH, PICTURE_ROWS);
        break;
    }
    present_back_buffer();
}

namespace {

uint32_t screenshot_counter = 1;
// The stored name matches counter 1 until name_screenshot rebuilds it.
char screenshot_file[16] = "KLV00001.LBM";

void name_screenshot() {
    // Counter 42 gives "KLV" + "00042" + ".LBM", which is KLV00042.LBM.
    char* end = append_string(screenshot_file, "KLV");
    end = format_decimal_padded(screenshot_counter, 5, end);
    append_string(end, ".LBM");
}

// Writes a big-endian field for the IFF header.
void put_big16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
void put_big32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

const char* screenshot_name() { return screenshot_file; }

void set_screenshot_counter(uint32_t counter) {
    // Example: 0 becomes 1 and 123456 becomes 99999.
    screenshot_counter = counter < 1 ? 1 : counter > SCREENSHOT_LAST ? SCREENSHOT_LAST : counter;
    name_screenshot();
}

char* write_decimal_digits(uint32_t value, char* destination) {
    char digits[10];
    int n = 0;
    // Digits are gathered least significant first and written out reversed. The do-while writes
    // "0" for a value of 0, and ten slots hold 4294967295.
    do digits[n++] = static_cast<char>('0' + value % 10), value /= 10;
    while (value);
    while (n) *destination++ = digits[--n];
    *destination = 0;
    return destination;
}

char* format_decimal_padded(uint32_t value, int width, char* destination) {
    int digits = 1;
    for (uint32_t v = value; v >= 10; v /= 10) ++digits;
    // Value 42 with width 5 gives three zeros and then "42"; a value wider than width is written
    // in full.
    for (; digits < width; ++digits) *destination++ = '0';
    return write_decimal_digits(value, destination);
}

bool write_ilbm_file(const char* name, const uint8_t* header, size_t header_size, int width, int rows,
                     const uint8_t* packed, uint32_t packed_length) {
    IlbmChunks chunks;
    // The header needs a whole BMHD (20 bytes) and the BODY's length field.
    if (!find_ilbm_chunks(header, header_size, chunks) || chunks.bmhd + 20 > header_size || chunks.body < 12) return false;
    // The header is copied up to the start of the BODY data, so it includes BODY's tag and length
    // field but none of the old body.
    std::vector<uint8_t> head(header, header + chunks.body);
    uint8_t* bmhd = head.data() + chunks.bmhd;
    // The BMHD fields are patched only when the whole BMHD lies inside the copied part. Offsets 0
    // and 2 hold width and height, 10 the compression, and 16 and 18 the page size.
    if (chunks.bmhd + 20 <= head.size()) {
        put_big16(bmhd + 0, uint32_t(width));
        put_big16(bmhd + 2, uint32_t(rows));
        bmhd[10] = 1;
        put_big16(bmhd + 16, uint32_t(width));
        put_big16(bmhd + 18, uint32_t(rows));
    }
    put_big32(head.data() + chunks.body - 4, packed_length);
    // The FORM length counts everything after its own 8 bytes: a 100-byte head with 5000 packed
    // bytes gives 5092.
    put_big32(head.data() + 4, uint32_t(head.size()) + packed_length - 8);
    // The picture gets its name only once it is whole: a disk that fills
    // leaves no truncated picture behind.
    uint16_t file = 0;
    if (!file_create(SCREENSHOT_TEMPORARY, &file)) {
        pc::printf("\nError! Unable to open iff %s file on disk\n", name);
        return false;
    }
    bool ok = file_write(file, head.data(), uint32_t(head.size())) && file_write(file, packed, packed_length);
    // The file is closed even after a failed write, and a failed close also fails the save.
    ok = file_close(file) && ok;
    if (ok && !pc::dos_rename(SCREENSHOT_TEMPORARY, name).ok) {
        pc::printf("\nError! Unable to open iff %s file on disk\n", name);
        ok = false;
    }
    // The temporary file is deleted after any failure, including a failed rename.
    if (!ok) (void)pc::dos_delete(SCREENSHOT_TEMPORARY);
    return ok;
}

bool save_screenshot() {
    // Each existing name moves the counter on. If the counter is at 99999 and that file exists,
    // nothing is saved.
    while (file_exists(screenshot_file)) {
        if (screenshot_counter >= SCREENSHOT_LAST) return false;
        ++screenshot_counter;
        name_screenshot();
    }
    PoolHandle block = pool_alloc(SCREENSHOT_PACK_BUFFER);
    if (!block) return false;
    const uint32_t header_size = SINE_FILE_SIZE - PALETTE_PICTURE_OFFSET;
    const uint8_t* header = pc::lin(palette_picture, header_size);
    uint8_t* packed = pc::lin(pool_address(block), SCREENSHOT_PACK_BUFFER);
    int width = PICTURE_WIDTH, rows = PICTURE_ROWS;
    size_t length;
    // View mode 3 packs 320 x 200 straight from VGA memory, with the pitch equal to the width.
    // Either size fits the pack buffer, whose worst case is 640 + 5 = 645 bytes per row.
    if (view_mode == 3) {
        width = 320, rows = 200;
        length = pack_rows_byterun1(pc::lin(VGA_MEMORY, 320 * 200), width, rows, width, packed);
    } else {
        length = pack_rows_byterun1(pc::lin(back_buffer, BACK_BUFFER_SIZE), width, rows, PICTURE_WIDTH, packed);
    }
    bool written =
        write_ilbm_file(screenshot_file, header, header_size, width, rows, packed, static_cast<uint32_t>(length));
    pool_free(block);
    return written;
}
