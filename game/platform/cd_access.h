// CD access through the CD-ROM extension on INT 2Fh: the drive and its audio
// tracks, random background tracks and the jukebox that changes them, the CD
// volume and the door, the head position and seeks for the stream reader,
// ISO 9660 path walks and the cache of the animation sets' directories.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory_pool.h"

#pragma pack(push, 1)

// The published request format of the CD-ROM device driver.
struct CdRequestHeader {
    uint8_t length;
    uint8_t subunit;
    uint8_t command;
    uint16_t status;
    uint8_t reserved[8];
};
struct CdStopRequest {
    CdRequestHeader header;
};
struct CdPlayRequest {
    CdRequestHeader header;
    uint8_t addressing;  // 1: Red Book
    uint32_t start;
    uint32_t sectors;
};
struct CdSeekRequest {
    CdRequestHeader header;
    uint8_t addressing;  // 0: HSG
    uint32_t transfer;
    uint16_t count;
    uint32_t start;
};
struct CdIoctlRequest {
    CdRequestHeader header;
    uint8_t media;
    uint32_t transfer;  // segment:offset of the control block
    uint16_t count;
    uint16_t start;
    uint32_t volume_id;
};
// The request blocks in the CD room of the real-mode block.
struct CdRequests {
    CdStopRequest stop;
    CdPlayRequest play;
    CdSeekRequest seek;
    CdIoctlRequest ioctl;
    uint8_t control[11];  // the IOCTL control block: code and data
};

#pragma pack(pop)

static_assert(sizeof(CdRequestHeader) == 13);
static_assert(sizeof(CdStopRequest) == 13);
static_assert(sizeof(CdPlayRequest) == 22);
static_assert(sizeof(CdSeekRequest) == 24);
static_assert(sizeof(CdIoctlRequest) == 26);
static_assert(offsetof(CdPlayRequest, start) == 14 && offsetof(CdPlayRequest, sectors) == 18);
static_assert(offsetof(CdSeekRequest, start) == 20);
static_assert(offsetof(CdIoctlRequest, transfer) == 14 && offsetof(CdIoctlRequest, count) == 18);
static_assert(sizeof(CdRequests) == 96);

inline constexpr uint8_t CD_IOCTL_INPUT = 3;
inline constexpr uint8_t CD_IOCTL_OUTPUT = 12;
inline constexpr uint8_t CD_SEEK = 131;
inline constexpr uint8_t CD_PLAY_AUDIO = 132;
inline constexpr uint8_t CD_STOP_AUDIO = 133;

inline constexpr int CD_MAX_TRACKS = 32;
inline constexpr uint32_t CD_SECTOR = 2048;
inline constexpr uint32_t ANIM_SET_COUNT = 14;
inline constexpr uint32_t ANIM_DIR_CACHE_SIZE = ANIM_SET_COUNT * CD_SECTOR;

struct CdState {
    uint8_t playing_seen;
    uint32_t last_q;  // minutes << 24 | seconds << 16 | frames << 8
    uint8_t current_track;
    uint8_t lowest_track;
    uint8_t highest_track;  // at most 32: the tracks the table knows
    uint32_t lead_out;      // frames, minus the 150 of the lead-in
    uint16_t drive;         // 0: no CD
    uint16_t buffer_segment;
    uint16_t buffer_offset;
    uint32_t buffer_linear;
    uint32_t root_sector;
    uint32_t root_size;
    PoolHandle dir_cache;
};
extern CdState cd_state;

struct CdTrack {
    uint32_t start;   // Red Book: frame, second, minute, 0
    uint32_t length;  // frames
};
extern CdTrack cd_tracks[CD_MAX_TRACKS];  // track n at [n - 1]

inline constexpr uint32_t CD_VOLUME_START = 128;
inline constexpr uint32_t CD_VOLUME_STEP = 16;
extern uint32_t cd_volume;  // 0..255

void cd_init_audio();
uint16_t cd_cache_anim_dirs();
void cd_play_random_track();
void cd_stop_audio();
void cd_volume_up();
void cd_volume_down();
void cd_set_volume();
void cd_lock_door();
void cd_unlock_door();
struct CdTime {
    uint8_t minutes;
    uint8_t seconds;
    uint8_t frames;
};
CdTime cd_query_position();
void cd_jukebox_check();
void cd_jukebox_tick();
uint16_t cd_seek(uint32_t sector);  // the request's status word
struct CdHead {
    uint32_t sector;
    uint16_t status;
};
CdHead cd_head_position();
// Absolute sector read into the transfer buffer; false when the drive failed.
[[nodiscard]] bool cd_read_sectors(uint32_t sector, uint16_t count);

struct IsoExtent {
    bool found;
    uint32_t sector;
    uint32_t size;
};
// `path`: names each ended by '\'. The directory found is left in the
// transfer buffer.
IsoExtent iso_find_path(const char* path);
// A directory record's name matching `name` in the 2,048 bytes of a
// directory sector, from the third record on.
IsoExtent iso_find_record(const uint8_t* sector, const char* name, uint32_t length);
