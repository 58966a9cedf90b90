/*
 * Streams animation clips from the CD into per-slot rings carved from one pool allocation, and
 * plays one clip at a time into a frame buffer that is copied to the back buffer. anim_init sizes
 * and places the rings, anim_request and anim_open turn a key into a file found in the directory
 * cache, and anim_cd_read pulls one chunk, takes the header on the first read and splits the bytes
 * into length-prefixed frames kept whole in the ring. While no slot is current,
 * anim_pick_next_slot reads ahead for the slots in turn. Once anim_start_current has placed a
 * window, anim_step decodes the oldest frame, tops up the ring and blits, finishing the slot when
 * its frame count runs out.
 */
#include "anim_streams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cd_access.h"
#include "interrupt_record.h"
#include "pc/clib.h"
#include "pc/machine.h"
#include "primitives.h"
#include "startup.h"
#include "video.h"
#include "world/interior/level/resource_sets.h"

// The low byte of a key picks one of these names, clamped to ANIM_SET_PL.
const char* const ANIM_SET_NAMES[ANIM_SETS] = {"IMSC", "IMDD", "IMFF", "IMB", "VSC", "VDD", "VFF",
                                               "VB",   "PSC",  "PDD",  "PFF", "PB",  "DBB", "PL"};
// Each entry pairs an action name with a variant count; anim_file_name adds a variant digit only
// for the ANIM_SET_PL set.
const AnimAction ANIM_ACTION_TABLE[ANIM_ACTIONS] = {
    {"FL", 3},    {"FT", 3},   {"FM", 3},    {"FD", 3},    {"LM", 0},  {"TM", 0},   {"MM", 0},
    {"DM", 0},    {"HL", 2},   {"THD", 0},   {"MH", 0},    {"DH", 2},  {"THI", 2},  {"IW", 0},
    {"FLY", 0},   {"JUMP", 0}, {"EXPL", 2},  {"CON", 0},   {"DON", 0}, {"NOVA", 0}, {"STASIS", 0},
    {"SHOCK", 0}, {"SUN", 4},  {"INTRO", 0}, {"EXTRO", 0},
};

AnimSlot anim_slots[ANIM_SLOTS];
AnimRequest anim_requests[ANIM_SLOTS];
AnimPlayerState anim_state;
// -1 means no clip is shown, so anim_step only reads ahead for waiting slots.
int32_t anim_current_slot = -1;
// anim_pick_next_slot passes over a slot whose ring already holds this many bytes; UINT32_MAX
// never passes any over.
uint32_t anim_read_limit = UINT32_MAX;

namespace {

// Upper bound on each ring when two or more slots share the pool.
constexpr uint32_t RING_CAP_SHARED = 1024 * 1024;
// anim_init compacts and purges the pool when fewer than this many free bytes per slot remain.
constexpr uint32_t FREE_PER_SLOT = 500000;
// How many chunks anim_start_current reads, at most, to get a first frame before it gives up on
// the clip.
constexpr int START_READS = 10;
constexpr uint32_t WORD_LIMIT_MIN = 2;

bool valid_slot(int slot) { return slot >= 0 && slot < ANIM_SLOTS; }

uint8_t* ring_bytes(const AnimSlot& s) { return pc::lin(pool_address(anim_state.rings) + s.ring_start, s.ring_size); }

uint8_t* frame_buffer() { return pc::lin(pool_address(anim_state.frame_buffer), ANIM_FRAME_BUFFER_SIZE); }

// Clears the streaming state only; the file position (sector, bytes_left), the index and the
// ring's placement are kept.
void reset_ring(AnimSlot& s) {
    s.flags = 0;
    s.prefix_count = 0;
    s.chunk_offset = 0;
    s.frames_buffered = 0;
    s.frame_left = 0;
    s.write = s.read = 0;
    s.writer_behind = false;
    s.frames.clear();
    s.storing = {};
}

// Where the oldest byte still in use lies; false when the ring is empty.
bool oldest(const AnimSlot& s, uint32_t& offset) {
    // A frame still being copied counts only when no finished frame is older than it.
    if (!s.frames.empty()) offset = s.frames.front().offset;
    else if (s.frame_left) offset = s.storing.offset;
    else return false;
    return true;
}

uint32_t le16(const uint8_t* p) { return p[0] | p[1] << 8; }

void refuse_clip(AnimSlot& s, const char* why) {
    // Clearing SLOT_CLIP_PRESENT and zeroing bytes_left stops all further reads;
    // anim_start_current and anim_step then finish the slot.
    pc::printf("drune: clip %u of slot %d is not shown: %s\n", s.sector, s.index, why);
    s.flags = (s.flags & ~SLOT_CLIP_PRESENT) | SLOT_END_OF_FILE;
    s.bytes_left = 0;
}

// Takes the stream header from the start of the first chunk; the bytes it used.
uint32_t take_header(AnimSlot& s, const uint8_t* chunk, uint32_t usable) {
    // On a bad header the whole chunk is reported as used and SLOT_HEADER_READ stays off, which
    // anim_cd_read checks right after.
    if (const char* why = anim_header_problem(chunk, usable)) {
        refuse_clip(s, why);
        return usable;
    }
    // Layout: header length at 0, width at 2, height at 4, palette from 8, then 16-bit words from
    // MPG_FIXED_HEADER; a length of MPG_FIXED_HEADER + 6 gives three words.
    const uint32_t length = le16(chunk);
    s.width = static_cast<uint16_t>(le16(chunk + 2));
    s.height = static_cast<uint16_t>(le16(chunk + 4));
    std::memcpy(anim_state.palette, chunk + 8, sizeof anim_state.palette);
    s.word_count = (length - MPG_FIXED_HEADER) / 2;
    for (uint32_t i = 0; i < s.word_count; ++i)
        s.words[i] = static_cast<uint16_t>(le16(chunk + MPG_FIXED_HEADER + 2 * i));
    s.header_words = s.words;
    s.flags |= SLOT_HEADER_READ;
    return length;
}

// Starts the next frame of `length` bytes; false while the ring has no room
// for it yet.
bool begin_frame(AnimSlot& s, uint32_t length) {
    uint32_t old;
    // An empty ring cannot hold a wrapped writer, so the flag is dropped.
    if (!oldest(s, old)) {
        s.writer_behind = false;
        // A wrap into an empty ring starts both ends again at its start.
        if (s.write + length > s.ring_size) s.write = s.read = 0;
    } else if (s.write + length > s.ring_size) {
        // A frame is never split across the ring's end; the writer may wrap to 0 once, and a
        // second wrap before the reader catches up would land on unread frames.
        if (s.writer_behind) return false;
        s.write = 0;
        s.writer_behind = true;
    }
    // storing marks where the frame begins; frame_left counts down as its bytes are copied in.
    s.storing = {s.write, length};
    s.frame_left = length;
    return true;
}

}  // namespace

const char* anim_header_problem(const uint8_t* header, uint32_t size) {
    // Checks the size first, then that the header length gives an even number of bytes of words
    // between WORD_LIMIT_MIN and ANIM_MAX_HEADER_WORDS, and only then reads width and height.
    if (size < MPG_FIXED_HEADER + 2 * WORD_LIMIT_MIN) return "its header is cut short";
    const uint32_t length = le16(header);
    if (length < MPG_FIXED_HEADER + 2 * WORD_LIMIT_MIN || length > MPG_FIXED_HEADER + 2 * ANIM_MAX_HEADER_WORDS ||
        (length - MPG_FIXED_HEADER) % 2)
        return "its header length is not 2 to 17 words";
    if (length > size) return "its header is cut short";
    const uint32_t w = le16(header + 2), h = le16(header + 4);
    if (w % 4) return "its width is not a multiple of 4";
    // The frame must fit the frame buffer, e.g. 160 by 100 needs 16000 bytes.
    if (w == 0 || h == 0 || w * h > ANIM_FRAME_BUFFER_SIZE) return "its frame size does not fit the frame buffer";
    return nullptr;
}

uint32_t anim_ring_used(int slot) {
    const AnimSlot& s = anim_slots[slot];
    // Counts finished frames plus the bytes already copied of the frame in progress; a partly read
    // 4-byte prefix is not counted.
    uint32_t used = s.frame_left ? s.storing.length - s.frame_left : 0;
    for (const RingFrame& f : s.frames) used += f.length;
    return used;
}

void anim_init(int slots) {
    if (anim_state.rings || anim_state.frame_buffer) anim_shutdown();
    slots = std::clamp(slots, 1, ANIM_SLOTS);
    // With one slot the pool is always purged so the ring gets all free space; with several,
    // compaction and purging happen only when short, e.g. 3 slots want 1500000 free bytes.
    if (slots == 1) {
        pool_purge();
    } else if (pool_state().free_bytes < uint32_t(slots) * FREE_PER_SLOT) {
        pool_compact();
        pool_purge();
    }
    anim_state.frame_buffer = pool_alloc(ANIM_FRAME_BUFFER_SIZE);
    // The frame buffer is allocated first, so the rings split what is left, each rounded down to a
    // multiple of 4 (division binds before the mask).
    uint32_t ring = pool_state().free_bytes / uint32_t(slots) & ~3u;
    if (slots > 1) ring = std::min(ring, RING_CAP_SHARED);
    anim_state.rings = ring ? pool_alloc(ring * uint32_t(slots)) : 0;
    if (!anim_state.rings || !anim_state.frame_buffer) exit_to_dos();
    anim_state.ring_size = ring;
    anim_state.slot_count = slots;
    anim_state.cursor = 0;
    anim_current_slot = -1;
    for (int i = 0; i < ANIM_SLOTS; ++i) {
        AnimSlot& s = anim_slots[i];
        reset_ring(s);
        s.index = i;
        s.file_handle = -1;
        s.sector = 0;
        s.bytes_left = 0;
        // Slots at or past slot_count get ring_size 0, which anim_locate_file and anim_cd_read
        // refuse.
        s.ring_start = ring * uint32_t(std::min(i, slots - 1));
        s.ring_size = i < slots ? ring : 0;
        anim_requests[i] = {};
    }
}

void anim_shutdown() {
    anim_cancel_all();
    if (anim_state.frame_buffer) pool_free(anim_state.frame_buffer);
    if (anim_state.rings) pool_free(anim_state.rings);
    anim_state.frame_buffer = anim_state.rings = 0;
    anim_state.slot_count = 0;
    for (AnimSlot& s : anim_slots) {
        reset_ring(s);
        s.ring_size = 0;
    }
    pool_compact();
}

// Writes the set name, the action name when the action is in the table, a variant digit for
// ANIM_SET_PL, then ".MPG"; returns the length without the terminator.
uint32_t anim_file_name(uint32_t key, char* name) {
    const uint32_t set = std::min<uint32_t>(key & 0xFF, ANIM_SET_PL);
    const uint32_t action = (key >> 8) & 0xFF;
    char* p = name;
    for (const char* c = ANIM_SET_NAMES[set]; *c;) *p++ = *c++;
    if (action < ANIM_ACTIONS) {
        const AnimAction& a = ANIM_ACTION_TABLE[action];
        for (const char* c = a.name; *c;) *p++ = *c++;
        // The digit lies in 1 to variants: for SUN with 4 variants, random8() 200 gives 200 * 4 /
        // 256 = 3, so '4'.
        if (set == ANIM_SET_PL && a.variants) *p++ = static_cast<char>('1' + random8() * a.variants / 256);
    }
    for (const char* c = ".MPG"; *c;) *p++ = *c++;
    *p = '\0';
    return static_cast<uint32_t>(p - name);
}

void anim_locate_file(int slot) {
    AnimSlot& s = anim_slots[slot];
    // Until the file is found the sector field holds the key; on success it is replaced by the
    // file's first sector.
    const uint32_t key = s.sector;
    reset_ring(s);
    s.bytes_left = 0;
    // On any of these the slot is left with no flags and bytes_left 0, so nothing is read for it.
    if (((key >> 8) & 0xFF) >= ANIM_ACTIONS || !cd_state.dir_cache || !s.ring_size) return;
    char name[24];
    const uint32_t length = anim_file_name(key, name);
    const uint32_t set = std::min<uint32_t>(key & 0xFF, ANIM_SET_PL);
    // The directory cache holds one sector per set, indexed by the clamped set number.
    const uint8_t* sector = pc::lin(pool_address(cd_state.dir_cache) + set * CD_SECTOR, CD_SECTOR);
    IsoExtent extent = iso_find_record(sector, name, length);
    if (!extent.found) return;
    s.sector = extent.sector;
    s.bytes_left = extent.size;
    s.flags = SLOT_CLIP_PRESENT | SLOT_SEEK_WANTED;
}

void anim_open(int slot, uint32_t key) {
    if (!valid_slot(slot)) return;
    anim_slots[slot].sector = key;
    anim_locate_file(slot);
}

// Each slot holds one active and one queued request; a request arriving while one is already
// queued is dropped.
void anim_request(int slot, uint32_t key, uint32_t owner) {
    if (!valid_slot(slot)) return;
    AnimRequest& r = anim_requests[slot];
    if (r.queued_key) return;
    if (!r.key) {
        r.key = key;
        r.owner = owner;
        anim_open(slot, key);
    } else {
        r.queued_key = key;
        r.queued_owner = owner;
    }
}

void anim_finish_slot(int slot) {
    if (!valid_slot(slot)) return;
    AnimRequest& r = anim_requests[slot];
    // The queued request is promoted, possibly to nothing, and the queue emptied.
    r.key = r.queued_key;
    r.owner = r.queued_owner;
    r.queued_key = r.queued_owner = 0;
    reset_ring(anim_slots[slot]);
    if (slot == anim_current_slot) anim_current_slot = -1;
    // The promoted request is opened whether or not the slot was being shown.
    if (r.key) anim_open(slot, r.key);
}

void anim_close_slot(int slot) {
    if (valid_slot(slot)) anim_finish_slot(slot);
}

// The queued request always goes; the active one is dropped only when its slot is not the one
// being shown, which plays on to its own end.
void anim_cancel(int slot) {
    if (!valid_slot(slot)) return;
    AnimRequest& r = anim_requests[slot];
    r.queued_key = r.queued_owner = 0;
    if (slot != anim_current_slot) {
        r.key = r.owner = 0;
        anim_close_slot(slot);
    }
}

void anim_cancel_all() {
    // Clearing the current slot first lets every slot's active request be dropped.
    anim_current_slot = -1;
    for (int slot = ANIM_SLOTS - 1; slot >= 0; --slot) anim_cancel(slot);
}

void anim_cancel_owner_clips(uint32_t owner) {
    for (int slot = ANIM_SLOTS - 1; slot >= 0; --slot) {
        AnimRequest& r = anim_requests[slot];
        if (r.queued_key && r.queued_owner == owner) r.queued_key = r.queued_owner = 0;
        if (r.key && r.owner == owner && slot != anim_current_slot) {
            r.key = r.owner = 0;
            anim_close_slot(slot);
        }
    }
}

bool anim_cd_read(int slot) {
    AnimSlot& s = anim_slots[slot];
    if (!(s.flags & SLOT_CLIP_PRESENT) || s.flags & (SLOT_END_OF_FILE | SLOT_RING_FULL) || !s.ring_size) return false;
    if (!s.frames.empty()) {
        const uint32_t old = s.frames.front().offset;
        // Free bytes between the writer and the oldest finished frame: with ring 100000, write
        // 90000 and oldest 20000 not behind, room is 10000 + 20000 = 30000.
        const uint32_t room = s.writer_behind ? old - s.write : (s.ring_size - s.write) + old;
        if (room < ANIM_CHUNK) {
            s.flags |= SLOT_RING_FULL;
            return false;
        }
    }
    if (s.flags & SLOT_SEEK_WANTED) {
        cd_seek(s.sector);
        s.flags = (s.flags & ~SLOT_SEEK_WANTED) | SLOT_SEEK_ISSUED;
    }
    // Only the file's own sectors are read: the last chunk may lie at the disc's end.
    const uint32_t usable = static_cast<uint32_t>(std::min<int64_t>(ANIM_CHUNK, s.bytes_left));
    const uint16_t sectors = static_cast<uint16_t>((usable + CD_SECTOR - 1) / CD_SECTOR);
    if (!cd_read_sectors(s.sector, sectors)) {
        refuse_clip(s, "the CD could not be read");
        return false;
    }
    const uint8_t* chunk = pc::lin(cd_state.buffer_linear, ANIM_CHUNK);
    // chunk_offset resumes inside the first sector after a read that was cut short.
    uint32_t at = s.chunk_offset;
    if (!(s.flags & SLOT_HEADER_READ)) {
        at = take_header(s, chunk, usable);
        if (!(s.flags & SLOT_HEADER_READ)) return false;
    }
    uint8_t* ring = ring_bytes(s);
    bool blocked = false;
    while (at < usable && !(s.flags & SLOT_END_OF_FILE)) {
        if (!s.frame_left) {
            while (s.prefix_count < 4 && at < usable) s.prefix[s.prefix_count++] = chunk[at++];
            if (s.prefix_count < 4) break;  // the rest of the prefix is in the next chunk
            const uint32_t length = (s.prefix[0] | s.prefix[1] << 8 | s.prefix[2] << 16);
            // A length under 2 would leave no decodable body, and one over ring_size could never
            // fit.
            if (length < 2 || length > s.ring_size) {
                // A frame that cannot be held ends the clip here.
                s.flags |= SLOT_END_OF_FILE;
                s.bytes_left = 0;
                break;
            }
            if (!begin_frame(s, length)) {
                blocked = true;
                break;
            }
            s.prefix_count = 0;
        }
        // The writer stops at the ring's end or, once wrapped, at the oldest finished frame.
        uint32_t limit = s.ring_size;
        if (s.writer_behind && !s.frames.empty()) limit = s.frames.front().offset;
        const uint32_t n = std::min({s.frame_left, usable - at, limit > s.write ? limit - s.write : 0u});
        if (n == 0) {
            blocked = true;
            break;
        }
        std::memcpy(ring + s.write, chunk + at, n);
        s.write += n;
        at += n;
        s.frame_left -= n;
        if (!s.frame_left) {
            // Only whole frames are queued for anim_step.
            s.frames.push_back(s.storing);
            s.frames_buffered = static_cast<uint32_t>(s.frames.size());
        }
    }
    // At end of file the chunk's position no longer matters, so no partial-sector bookkeeping is
    // done.
    if (s.flags & SLOT_END_OF_FILE) return true;
    if (blocked) {
        // The sectors used up are skipped; the rest is fetched again later.
        const uint32_t whole = at / CD_SECTOR;
        s.sector += whole;
        s.bytes_left -= int64_t(whole) * CD_SECTOR;
        s.chunk_offset = at % CD_SECTOR;
        s.flags |= SLOT_RING_FULL;
        return true;
    }
    // A full chunk is counted even when the last one was shorter, so bytes_left drops to zero or
    // below and ends the file.
    s.bytes_left -= ANIM_CHUNK;
    s.chunk_offset = 0;
    if (s.bytes_left <= 0) s.flags |= SLOT_END_OF_FILE;
    else s.sector += ANIM_CHUNK_SECTORS;
    return true;
}

void anim_pick_next_slot() {
    // While a clip is shown only its own slot is read.
    if (anim_current_slot >= 0) {
        anim_cd_read(anim_current_slot);
        return;
    }
    for (int tries = 0; tries < ANIM_SLOTS; ++tries) {
        // The cursor keeps the slot in bits 3 and up and the reads done in its turn in the low
        // three bits.
        const int n = static_cast<int>(anim_state.cursor >> 3) % ANIM_SLOTS;
        AnimSlot& s = anim_slots[n];
        const bool wants = s.flags & SLOT_CLIP_PRESENT && !(s.flags & (SLOT_RING_FULL | SLOT_END_OF_FILE)) &&
                           anim_ring_used(n) < anim_read_limit;
        if (!wants) {
            anim_state.cursor = uint32_t((n + 1) % ANIM_SLOTS) << 3;
            continue;
        }
        // The first read of a slot's turn asks for a seek, since another slot may have moved the
        // drive.
        if ((anim_state.cursor & 7) == 0) s.flags |= SLOT_SEEK_WANTED;
        anim_cd_read(n);
        anim_state.cursor += 1;
        // A turn ends after eight reads, or sooner when the slot's ring fills or its file ends.
        if ((anim_state.cursor & 7) == 0 || s.flags & (SLOT_RING_FULL | SLOT_END_OF_FILE))
            anim_state.cursor = uint32_t((n + 1) % ANIM_SLOTS) << 3;
        return;
    }
}

void anim_start_current() {
    const int n = anim_current_slot;
    if (!valid_slot(n)) {
        anim_current_slot = -1;
        return;
    }
    AnimSlot& s = anim_slots[n];
    if (!(s.flags & SLOT_CLIP_PRESENT)) {
        anim_current_slot = -1;
        return;
    }
    if (!(s.flags & SLOT_HEADER_READ)) {
        s.flags = (s.flags | SLOT_READ_NOW) & ~SLOT_SEEK_WANTED;
        // If no frame arrives within START_READS chunks the slot is finished, which opens any
        // queued request.
        for (int i = 0; i < START_READS && s.frames.empty(); ++i) anim_cd_read(n);
        if (s.frames.empty()) {
            anim_finish_slot(n);
            return;
        }
    }
    // The second header word is the clip's frame count, counted down by anim_step.
    anim_state.frames_left = s.word_count > 1 ? s.words[1] : 0;
    anim_state.width = s.width;
    anim_state.height = s.height;
    anim_state.pixels = uint32_t(s.width) * s.height;
    std::memset(frame_buffer(), 0, ANIM_FRAME_BUFFER_SIZE);
    const double r1 = pc::rand() / 32768.0;
    const double r2 = pc::rand() / 32768.0;
    // Random placement: with height 100 and r1 0.5, y = 13 + floor(0.5 * 138) = 82.
    const int32_t y = 13 + static_cast<int32_t>(std::floor(r1 * (238 - int32_t(s.height))));
    const int32_t x = 17 + static_cast<int32_t>(std::floor(r2 * (430 - int32_t(s.width))));
    // Screens 1 and 2 do not show the window, so its position is not checked there.
    const bool shown = current_screen != 1 && current_screen != 2;
    if (shown && (x < 1 || y < 1 || x + int32_t(s.width) + 1 > int32_t(SCREEN_WIDTH) ||
                  y + int32_t(s.height) + 1 > int32_t(SCREEN_HEIGHT))) {
        refuse_clip(s, "its window does not fit the screen");
        anim_finish_slot(n);
        return;
    }
    // The window is kept as a byte offset into the back buffer; screen 3 also sets the no-border
    // flag.
    anim_state.window = uint32_t(std::max(y, 0)) * SCREEN_WIDTH + uint32_t(std::max(x, 0));
    if (current_screen == 3) anim_state.window |= ANIM_WINDOW_NO_BORDER;
}

// Full frames: a byte under 0x80 copies the next c + 1 bytes, a byte over 0x80 repeats the next
// byte 257 - c times (0xFE gives 3), and 0x80 does nothing.
void anim_decode_full(const uint8_t* data, uint32_t size, uint8_t* frame, uint32_t pixels) {
    uint32_t in = 0, out = 0;
    while (in < size && out < pixels) {
        const uint8_t c = data[in++];
        if (c < 0x80) {
            uint32_t n = std::min({uint32_t(c) + 1, size - in, pixels - out});
            std::memcpy(frame + out, data + in, n);
            in += uint32_t(c) + 1;
            out += n;
        } else if (c > 0x80) {
            if (in >= size) break;
            uint32_t n = std::min(257u - c, pixels - out);
            std::memset(frame + out, data[in++], n);
            out += n;
        }
    }
}

// Delta frames: 00 nn skips nn pixels and 00 00 ends the frame, 01 to 7F fill c + 1 pixels with
// the next byte, 81 to FF copy 256 - c literal bytes (0xFC copies 4), and 80 nn copies 256 - nn.
void anim_decode_delta(const uint8_t* data, uint32_t size, uint8_t* frame, uint32_t pixels) {
    uint32_t in = 0, out = 0;
    while (in < size && out < pixels) {
        const uint8_t c = data[in++];
        if (c == 0) {
            if (in >= size) break;
            const uint8_t n = data[in++];
            if (n == 0) break;
            out += n;
        } else if (c < 0x80) {
            if (in >= size) break;
            uint32_t n = std::min(uint32_t(c) + 1, pixels - out);
            std::memset(frame + out, data[in++], n);
            out += n;
        } else {
            uint32_t count = 256u - c;
            if (c == 0x80) {
                if (in >= size) break;
                const uint8_t n = data[in++];
                count = n ? 256u - n : 0;  // 80 00 holds no pixels
            }
            uint32_t n = std::min({count, size - in, pixels > out ? pixels - out : 0u});
            std::memcpy(frame + out, data + in, n);
            in += count;
            // Counts are added untrimmed, so out can pass pixels; the loop condition then ends
            // decoding.
            out += count;
        }
    }
}

// Returns true when the shown clip finished during this call.
bool anim_step() {
    const int n = anim_current_slot;
    if (!valid_slot(n)) {
        anim_pick_next_slot();
        return false;
    }
    AnimSlot& s = anim_slots[n];
    while (s.frames.empty()) {
        s.flags = (s.flags | SLOT_READ_NOW) & ~SLOT_SEEK_WANTED;
        if (!anim_cd_read(n) && s.frames.empty()) {
            anim_finish_slot(n);
            return true;
        }
    }
    const RingFrame f = s.frames.front();
    const uint8_t* data = ring_bytes(s) + f.offset;
    // Bit 7 of the frame's first byte picks the decoder; the frame's first two bytes are skipped,
    // and its length of at least 2 keeps f.length - 2 from wrapping.
    if (data[0] & 0x80) anim_decode_full(data + 2, f.length - 2, frame_buffer(), anim_state.pixels);
    else anim_decode_delta(data + 2, f.length - 2, frame_buffer(), anim_state.pixels);
    s.frames.pop_front();
    s.frames_buffered = static_cast<uint32_t>(s.frames.size());
    uint32_t next;
    // A next-oldest frame before the one just freed means the reader has wrapped too, so the
    // writer is no longer behind.
    if (!oldest(s, next) || next < f.offset) s.writer_behind = false;
    s.read = oldest(s, next) ? next : s.write;
    // Freeing a frame makes room, so ring full is cleared and one chunk is read at once to top the
    // ring up.
    s.flags &= ~SLOT_RING_FULL;
    s.flags &= ~SLOT_SEEK_WANTED;
    anim_cd_read(n);
    anim_blit_frame();
    if (--anim_state.frames_left <= 0) {
        anim_finish_slot(n);
        return true;
    }
    return false;
}

void anim_copy_frame(uint32_t x, uint32_t y, uint32_t max_w, uint32_t max_h) {
    if (!anim_state.frame_buffer || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return;
    // The copy is clipped to the screen's right and bottom edges and to max_w and max_h.
    const uint32_t w = std::min({anim_state.width, max_w, SCREEN_WIDTH - x});
    const uint32_t h = std::min({anim_state.height, max_h, SCREEN_HEIGHT - y});
    const uint8_t* frame = frame_buffer();
    for (uint32_t row = 0; row < h; ++row)
        std::memcpy(pc::lin(back_buffer + (y + row) * SCREEN_WIDTH + x, w), frame + row * anim_state.width, w);
}

void anim_blit_frame() {
    if (current_screen == 1 || current_screen == 2 || !anim_state.frame_buffer) return;
    const uint32_t offset = anim_state.window & ~ANIM_WINDOW_NO_BORDER;
    const uint32_t x = offset % SCREEN_WIDTH, y = offset / SCREEN_WIDTH;
    const uint32_t w = anim_state.width, h = anim_state.height;
    // A window a screen placed itself is kept inside the back buffer.
    if (x + w > SCREEN_WIDTH || y + h > SCREEN_HEIGHT) return;
    const uint8_t* from = frame_buffer();
    uint8_t* to = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    for (uint32_t row = 0; row < h; ++row) std::memcpy(to + (y + row) * SCREEN_WIDTH + x, from + row * w, w);
    if (anim_state.window & ANIM_WINDOW_NO_BORDER) return;
    // The border is drawn one pixel outside the window on every side, with clipping set to the
    // whole 640 by 480 screen.
    clip_rect = {0, 0, 639, 479};
    draw_colour = ANIM_BORDER_COLOUR;
    draw_rect(int32_t(x) - 1, int32_t(y) - 1, int32_t(w) + 1, int32_t(h) + 1);
}
