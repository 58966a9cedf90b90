// Animation streams from the game CD: eight slots, each with a ring of
// compressed frames refilled in 16 KB chunks; the current slot is decoded
// frame by frame into the frame buffer and copied into a window of the back
// buffer. Screens request clips into slots by a two-byte clip key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "memory_pool.h"

inline constexpr int ANIM_SLOTS = 8;
inline constexpr int ANIM_SETS = 14;
inline constexpr int ANIM_ACTIONS = 25;
inline constexpr int ANIM_SET_PL = 13;
inline constexpr uint32_t ANIM_CHUNK = 16384;
inline constexpr uint32_t ANIM_CHUNK_SECTORS = 8;
inline constexpr uint32_t ANIM_FRAME_BUFFER_SIZE = 64940;  // the largest w x h
inline constexpr uint32_t ANIM_MAX_HEADER_WORDS = 17;
inline constexpr uint32_t ANIM_WINDOW_NO_BORDER = 0x80000000u;
inline constexpr uint8_t ANIM_BORDER_COLOUR = 0x35;

extern const char* const ANIM_SET_NAMES[ANIM_SETS];
struct AnimAction {
    const char* name;
    uint8_t variants;  // numbered files in set PL; 0: one file without a digit
};
extern const AnimAction ANIM_ACTION_TABLE[ANIM_ACTIONS];

// A clip key: the set in the low byte, the action in the high byte; 0: none.
inline constexpr uint16_t anim_clip_key(int set, int action) { return static_cast<uint16_t>(set | action << 8); }

#pragma pack(push, 1)
// The stream file's header.
struct MpgStream {
    uint16_t header_length;
    uint16_t width;
    uint16_t height;
    uint16_t unused;
    uint8_t palette[768];
    uint16_t words[1];  // header_length - 776 bytes of words; word 1: frames
};
#pragma pack(pop)
static_assert(offsetof(MpgStream, width) == 2 && offsetof(MpgStream, height) == 4);
static_assert(offsetof(MpgStream, palette) == 8 && offsetof(MpgStream, words) == 776);
inline constexpr uint32_t MPG_FIXED_HEADER = 776;

// A frame stored in a ring: where it starts and its length. The ring keeps
// them beside the bytes, so nothing in a frame's bytes can be taken for a mark.
struct RingFrame {
    uint32_t offset;
    uint32_t length;
};

enum AnimSlotFlags : uint32_t {
    SLOT_RING_FULL = 1 << 0,
    SLOT_SEEK_ISSUED = 1 << 1,
    SLOT_SEEK_WANTED = 1 << 2,
    SLOT_READ_NOW = 1 << 3,
    SLOT_HEADER_READ = 1 << 4,
    SLOT_END_OF_FILE = 1 << 5,
    SLOT_CLIP_PRESENT = 1 << 6,
};

struct AnimSlot {
    uint16_t* header_words;  // the slot's own copy (words below)
    int32_t file_handle;     // file streams only; not used
    int32_t index;
    uint32_t sector;  // the clip key until the file is located
    int64_t bytes_left;
    uint32_t flags;
    uint8_t prefix[4];  // a frame-length prefix split across two chunks
    uint32_t prefix_count;
    uint32_t chunk_offset;
    uint32_t frames_buffered;
    uint32_t frame_left;  // bytes of the frame in progress still to store
    // Offsets into the slot's ring, whose bytes lie at ring_start.
    uint32_t ring_start;
    uint32_t write;
    uint32_t read;
    uint32_t ring_size;
    bool writer_behind;  // the writer has wrapped and the reader not yet
    RingFrame storing;   // the frame in progress
    std::deque<RingFrame> frames;
    uint16_t width;
    uint16_t height;
    uint16_t words[ANIM_MAX_HEADER_WORDS];
    uint32_t word_count;
};
extern AnimSlot anim_slots[ANIM_SLOTS];

struct AnimRequest {
    uint32_t key;
    uint32_t queued_key;
    uint32_t owner;
    uint32_t queued_owner;
};
extern AnimRequest anim_requests[ANIM_SLOTS];

struct AnimPlayerState {
    uint32_t cursor;  // slot x 8 + reads of that slot in its turn
    PoolHandle frame_buffer;
    int32_t frames_left;
    uint32_t window;  // offset in the back buffer; bit 31: no border
    uint32_t pixels;  // w x h
    uint32_t width;
    uint32_t height;
    uint8_t palette[768];  // of the last stream header
    PoolHandle rings;
    int32_t slot_count;
    uint32_t ring_size;
};
extern AnimPlayerState anim_state;
extern int32_t anim_current_slot;  // -1: none
// Read-ahead of slots that are not shown stops while a ring holds this many
// bytes (the cinematics read a bounded start of their clip before showing it).
extern uint32_t anim_read_limit;

void anim_init(int slots);
void anim_shutdown();
void anim_request(int slot, uint32_t key, uint32_t owner);
void anim_open(int slot, uint32_t key);
void anim_cancel(int slot);
void anim_cancel_all();
void anim_cancel_owner_clips(uint32_t owner);
void anim_close_slot(int slot);
void anim_finish_slot(int slot);
void anim_start_current();
// True when the current clip has ended.
bool anim_step();
void anim_blit_frame();
// For the screens that place the frame themselves (star map, bridge): the
// current frame into the back buffer at (x, y), at most max_w x max_h pixels.
void anim_copy_frame(uint32_t x, uint32_t y, uint32_t max_w, uint32_t max_h);

// The parts, for the screens that draw frames themselves and for tests.
void anim_locate_file(int slot);
// Builds the clip's file name into `name` (at least 16 bytes); its length.
uint32_t anim_file_name(uint32_t key, char* name);
// One 16 KB chunk for `slot`; false when nothing could be read.
bool anim_cd_read(int slot);
void anim_pick_next_slot();
// Decoders: they stay inside `pixels` bytes of the frame buffer and the
// frame's `size` bytes.
void anim_decode_full(const uint8_t* data, uint32_t size, uint8_t* frame, uint32_t pixels);
void anim_decode_delta(const uint8_t* data, uint32_t size, uint8_t* frame, uint32_t pixels);
// Whether a stream header is one the player can show; the reason when not.
const char* anim_header_problem(const uint8_t* header, uint32_t size);
// Bytes of `slot`'s ring in use.
uint32_t anim_ring_used(int slot);
