/*
 * Drives the CD-ROM extension through real-mode INT 2Fh calls made via DPMI, with every request
 * block placed in the real-mode block and handed to the driver as segment:offset. IOCTL requests
 * share one control block: byte 0 holds the code, and the results are read back from byte 1 on.
 * cd_init_audio finds the drive and fills the track table, and each other entry point returns
 * early while drive is 0. cd_cache_anim_dirs re-runs that setup, then walks the ISO 9660 tree
 * through the transfer buffer to copy each animation set's directory sector into a pool block. The
 * jukebox polls the Q-channel position and starts another random track when play runs out.
 */
#include "cd_access.h"

#include <cstring>
#include <string>

#include "anim_streams.h"
#include "interrupt_record.h"
#include "pc/clib.h"
#include "pc/dpmi.h"
#include "text.h"
#include "world/campaign/game_main.h"

CdState cd_state;
CdTrack cd_tracks[CD_MAX_TRACKS];
uint32_t cd_volume = CD_VOLUME_START;

namespace {

constexpr uint8_t CD_INTERRUPT = 0x2F;
constexpr uint16_t CD_STATUS_ERROR = 0x8000;
constexpr uint32_t CD_DOOR_OPEN = 0x0001;
constexpr uint32_t CD_NO_DISC = 0x0800;
constexpr uint32_t FRAMES_PER_SECOND = 75;
constexpr uint32_t LEAD_IN = 150;
constexpr uint32_t PRIMARY_VOLUME_DESCRIPTOR = 16;
constexpr uint32_t ROOT_SECTOR_OFFSET = 158;

// Each entry point checks this, so a missing drive or a failed setup makes every call do nothing.
bool cd_usable() { return cd_state.drive != 0 && real_mode_block_live(); }

CdRequests& requests() { return *reinterpret_cast<CdRequests*>(real_mode_object().cd_requests); }

// The driver sees the request only through ES:BX, so the offset is measured from the base of the
// real-mode block.
uint16_t request_offset(const void* field) {
    auto base = reinterpret_cast<const uint8_t*>(&real_mode_object());
    return static_cast<uint16_t>(reinterpret_cast<const uint8_t*>(field) - base);
}

// Sends one request block to the driver; its status word.
uint16_t send_request(CdRequestHeader& header, uint8_t length, uint8_t command) {
    header.length = length;
    header.subunit = 0;
    header.command = command;
    header.status = 0;
    pc::Regs r;
    // AX 1510h asks the extension to pass the request at ES:BX to drive CX; the driver writes the
    // status word back into the header.
    r.eax = 0x1510;
    r.ecx = cd_state.drive;
    r.es = real_mode_block.segment;
    r.ebx = request_offset(&header);
    pc::dpmi_real_mode_interrupt(CD_INTERRUPT, r);
    return header.status;
}

// An IOCTL request on the control block, which holds `code` and its data.
// Every request gives the driver a transfer count of 9 bytes, whatever its
// code's data takes; the Q-channel information takes 11.
uint16_t ioctl(uint8_t command, uint8_t code) {
    constexpr uint8_t Q_CHANNEL = 12;
    const uint16_t count = command == CD_IOCTL_INPUT && code == Q_CHANNEL ? 11 : 9;
    CdRequests& q = requests();
    q.control[0] = code;
    // Clears everything after the header, so no field keeps a value from an earlier request.
    std::memset(&q.ioctl.media, 0, sizeof q.ioctl - sizeof q.ioctl.header);
    // The driver takes a far pointer: the segment goes in the high half and the offset in the low
    // half.
    q.ioctl.transfer = uint32_t(real_mode_block.segment) << 16 | request_offset(q.control);
    q.ioctl.count = count;
    return send_request(q.ioctl.header, sizeof(CdIoctlRequest), command);
}

// Reads a little-endian 32-bit value from the control block; data starts at byte 1 because byte 0
// is the code.
uint32_t control32(int at) {
    const uint8_t* c = requests().control;
    return c[at] | c[at + 1] << 8 | c[at + 2] << 16 | uint32_t(c[at + 3]) << 24;
}

// Frames of a Red Book address (frame, second, minute, 0).
uint32_t red_book_frames(uint32_t address) {
    // Example: 0x00021005 is minute 2, second 16, frame 5, which gives (2*60+16)*75+5 = 10205.
    return (((address >> 16) & 0xFF) * 60 + ((address >> 8) & 0xFF)) * FRAMES_PER_SECOND + (address & 0xFF);
}

}  // namespace

void cd_set_volume() {
    if (!cd_usable()) return;
    uint8_t* c = requests().control;
    const uint8_t v = static_cast<uint8_t>(cd_volume);
    // Pairs of (channel, volume): channels 0 and 1 get cd_volume and channels 2 and 3 get 0.
    const uint8_t channels[8] = {0, v, 1, v, 2, 0, 3, 0};
    std::memcpy(c + 1, channels, sizeof channels);
    ioctl(CD_IOCTL_OUTPUT, 3);
}

void cd_lock_door() {
    if (!cd_usable()) return;
    requests().control[1] = 1;
    ioctl(CD_IOCTL_OUTPUT, 1);
}

void cd_unlock_door() {
    if (!cd_usable()) return;
    requests().control[1] = 0;
    ioctl(CD_IOCTL_OUTPUT, 1);
}

void cd_init_audio() {
    cd_state.drive = 0;
    if (!real_mode_block_live()) return;
    pc::Regs r;
    r.eax = 0x1500;
    pc::dpmi_real_mode_interrupt(CD_INTERRUPT, r);
    if (r.bx() == 0) return;
    cd_state.drive = r.cx();
    cd_state.buffer_segment = real_mode_block.transfer_segment;
    cd_state.buffer_offset = 0;
    cd_state.buffer_linear = real_mode_block.transfer_buffer;
    cd_set_volume();
    // Device status (code 6): if the door is open or no disc is present, drive goes back to 0,
    // which disables every later call.
    if (ioctl(CD_IOCTL_INPUT, 6) & CD_STATUS_ERROR || control32(1) & (CD_DOOR_OPEN | CD_NO_DISC)) {
        cd_state.drive = 0;
        return;
    }
    cd_lock_door();
    // Audio disc info (code 10): byte 1 is the lowest track, byte 2 the highest, and bytes 3 to 6
    // the lead-out as a Red Book address.
    if (ioctl(CD_IOCTL_INPUT, 10) & CD_STATUS_ERROR) {
        cd_state.drive = 0;
        return;
    }
    const uint8_t lowest = requests().control[1];
    const uint8_t highest = requests().control[2];
    // Subtracting the lead-in puts the lead-out on the same base as the track starts computed
    // below.
    const uint32_t lead_out = red_book_frames(control32(3)) - LEAD_IN;
    cd_state.lowest_track = lowest;
    // Tracks past the table are not known; the last known one ends where the next starts.
    cd_state.highest_track = static_cast<uint8_t>(highest > CD_MAX_TRACKS ? CD_MAX_TRACKS : highest);
    std::memset(cd_tracks, 0, sizeof cd_tracks);
    // Track info (code 11) takes the track number in byte 1 and returns its Red Book start in
    // bytes 2 to 5.
    auto track_start = [](uint32_t track) {
        requests().control[1] = static_cast<uint8_t>(track);
        ioctl(CD_IOCTL_INPUT, 11);
        return control32(2);
    };
    // Every start is read first, so the second loop can end each track where the next one begins.
    // A lowest track of 0 runs neither loop.
    for (uint32_t t = lowest; t >= 1 && t <= cd_state.highest_track; ++t) cd_tracks[t - 1].start = track_start(t);
    for (uint32_t t = lowest; t >= 1 && t <= cd_state.highest_track; ++t) {
        uint32_t start = red_book_frames(cd_tracks[t - 1].start) - LEAD_IN;
        uint32_t end = lead_out;
        if (t < cd_state.highest_track) end = red_book_frames(cd_tracks[t].start) - LEAD_IN;
        else if (t < highest) end = red_book_frames(track_start(t + 1)) - LEAD_IN;
        cd_tracks[t - 1].length = end - start;
    }
    cd_state.lead_out = lead_out;
}

bool cd_read_sectors(uint32_t sector, uint16_t count) {
    if (!cd_usable()) return false;
    pc::Regs r;
    r.eax = 0x1508;
    r.ecx = cd_state.drive;
    r.es = cd_state.buffer_segment;
    r.ebx = cd_state.buffer_offset;
    // AX 1508h reads count sectors into the transfer buffer at ES:BX; the sector number is split
    // into a high half in SI and a low half in DI.
    r.esi = sector >> 16;
    r.edi = sector & 0xFFFF;
    r.edx = count;
    pc::dpmi_real_mode_interrupt(CD_INTERRUPT, r);
    return r.al() == 0;
}

// Each record starts with its length byte; it holds the extent sector at byte 2, the data length
// at byte 10, the name length at byte 32 and the name from byte 33. 34 bytes is the smallest
// record that has a one-byte name.
IsoExtent iso_find_record(const uint8_t* sector, const char* name, uint32_t length) {
    uint32_t at = 0;
    for (int record = 0; at < CD_SECTOR; ++record) {
        const uint32_t size = sector[at];
        // A record that is empty or runs out of the sector ends the walk.
        if (size == 0 || at + size > CD_SECTOR || size < 34) break;
        const uint32_t name_length = sector[at + 32];
        if (33 + name_length > size) break;
        // Records 0 and 1 are skipped. The name must match exactly over length bytes.
        if (record >= 2 && name_length == length && std::memcmp(sector + at + 33, name, length) == 0) {
            auto le32 = [&](uint32_t o) {
                const uint8_t* p = sector + at + o;
                return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
            };
            return {true, le32(2), le32(10)};
        }
        at += size;
    }
    return {false, 0, 0};
}

// Example: for "ANIMS\PL\" this reads the root, finds ANIMS, reads it, finds PL, reads it, and
// returns PL once the path is empty. An empty path returns the root.
IsoExtent iso_find_path(const char* path) {
    IsoExtent current{true, cd_state.root_sector, cd_state.root_size};
    for (;;) {
        // Sizes count whole sectors; the directory must fit the transfer buffer.
        uint32_t sectors = (current.size + CD_SECTOR - 1) / CD_SECTOR;
        if (sectors * CD_SECTOR > TRANSFER_BUFFER_SIZE) {
            pc::printf("drune: a CD directory of %u bytes is larger than the transfer buffer\n", current.size);
            return {false, 0, 0};
        }
        if (!cd_read_sectors(current.sector, static_cast<uint16_t>(sectors))) return {false, 0, 0};
        if (*path == '\0') return current;
        const char* end = std::strchr(path, '\\');
        if (!end) return {false, 0, 0};
        // Only the first sector of the directory just read is searched.
        current = iso_find_record(pc::lin(cd_state.buffer_linear, CD_SECTOR), path, static_cast<uint32_t>(end - path));
        if (!current.found) return current;
        path = end + 1;
    }
}

uint16_t cd_cache_anim_dirs() {
    if (cd_state.dir_cache) {
        pool_free(cd_state.dir_cache);
        cd_state.dir_cache = 0;
    }
    // The drive is found again on every call, and the door is locked again each time.
    cd_init_audio();
    if (cd_state.drive == 0) return 0;
    if (!cd_read_sectors(PRIMARY_VOLUME_DESCRIPTOR, 1)) return 0;
    const uint8_t* pvd = pc::lin(cd_state.buffer_linear, CD_SECTOR);
    // The root directory record starts at byte 156 of the volume descriptor, so its extent sector
    // is at byte 158.
    std::memcpy(&cd_state.root_sector, pvd + ROOT_SECTOR_OFFSET, 4);
    if (!cd_read_sectors(cd_state.root_sector, 1)) return 0;
    // Byte 10 of the root's first record, which is its own entry, holds the root directory's size.
    std::memcpy(&cd_state.root_size, pc::lin(cd_state.buffer_linear + 10, 4), 4);
    cd_state.dir_cache = pool_alloc(ANIM_DIR_CACHE_SIZE);
    if (!cd_state.dir_cache) return 0;
    // An uncached set reads as an empty sector: none of its clips is found.
    std::memset(pc::lin(pool_address(cd_state.dir_cache), ANIM_DIR_CACHE_SIZE), 0, ANIM_DIR_CACHE_SIZE);
    for (int set = ANIM_SET_COUNT - 1; set >= 0; --set) {
        std::string path = std::string("ANIMS\\") + ANIM_SET_NAMES[set] + "\\";
        // Any set whose path cannot be found returns 0 and leaves the cache filled only up to that
        // point.
        if (!iso_find_path(path.c_str()).found) return 0;
        // Only the first sector of each set's directory is kept, at set * 2048 in the cache.
        std::memcpy(pc::lin(pool_address(cd_state.dir_cache) + uint32_t(set) * CD_SECTOR, CD_SECTOR),
                    pc::lin(cd_state.buffer_linear, CD_SECTOR), CD_SECTOR);
    }
    return cd_state.drive;
}

void cd_stop_audio() {
    if (!cd_usable()) return;
    // The first stop pauses, the second ends play.
    send_request(requests().stop.header, sizeof(CdStopRequest), CD_STOP_AUDIO);
    send_request(requests().stop.header, sizeof(CdStopRequest), CD_STOP_AUDIO);
}

void cd_play_random_track() {
    cd_stop_audio();
    // Clearing playing_seen makes the jukebox wait for one good poll before it changes track
    // again.
    cd_state.playing_seen = 0;
    cd_state.last_q = 0;
    if (!cd_usable()) return;
    const int span = cd_state.highest_track - cd_state.lowest_track;
    if (span < 1) return;
    const double r = pc::rand() / 32768.0;
    // Example: with tracks 1 to 10, span is 9 and r = 0.5 gives track 2 + 4 = 6. For r below 1 the
    // result falls in 2 to 10, so the lowest track is never picked.
    const int track = cd_state.lowest_track + 1 + static_cast<int>(r * span);
    if (track < 1 || track > CD_MAX_TRACKS) return;
    CdPlayRequest& play = requests().play;
    play.addressing = 1;
    play.start = cd_tracks[track - 1].start;
    // Red Book start from the table; the length goes in as a count of frames.
    play.sectors = cd_tracks[track - 1].length;
    cd_state.current_track = static_cast<uint8_t>(track);
    send_request(play.header, sizeof(CdPlayRequest), CD_PLAY_AUDIO);
}

void cd_volume_up() {
    // Example: 250 plus 16 is clamped to 255.
    cd_volume = cd_volume + CD_VOLUME_STEP > 255 ? 255 : cd_volume + CD_VOLUME_STEP;
    cd_set_volume();
}

void cd_volume_down() {
    // Example: 10 minus 16 would wrap the unsigned value, so it gives 0 instead.
    cd_volume = cd_volume < CD_VOLUME_STEP ? 0 : cd_volume - CD_VOLUME_STEP;
    cd_set_volume();
}

CdTime cd_query_position() {
    if (!cd_usable()) return {0, 0, 0};
    ioctl(CD_IOCTL_INPUT, 12);
    const uint8_t* c = requests().control;
    // In the Q-channel reply (code 12), bytes 4 to 6 are the running time within the track.
    return {c[4], c[5], c[6]};
}

void cd_jukebox_check() {
    // Polls when the frame counter is a multiple of 32.
    if ((view_frame_counter & 31) == 0 && cd_usable()) {
        const CdTime t = cd_query_position();
        const uint32_t q = uint32_t(t.minutes) << 24 | uint32_t(t.seconds) << 16 | uint32_t(t.frames) << 8;
        const int64_t elapsed = (int64_t(t.minutes) * 60 + t.seconds) * FRAMES_PER_SECOND + t.frames;
        const int track = cd_state.current_track;
        const int64_t length = track >= 1 && track <= CD_MAX_TRACKS ? cd_tracks[track - 1].length : 0;
        const int64_t left = length - elapsed;
        // A position that moves backwards, or under 150 frames left (example: length 9000, elapsed
        // 8900), starts a new track, but only once an earlier poll has seen play.
        if (q < cd_state.last_q || left < 150) {
            if (cd_state.playing_seen) cd_play_random_track();
        } else {
            cd_state.playing_seen = 1;
        }
        cd_state.last_q = q;
    }
    // These text settings are applied on every call, whether or not the poll ran.
    set_font(FONT_7X12);
    text_state.ink = 0x3F;
    text_state.background = 0xF0;
}

void cd_jukebox_tick() {
    // The counter is advanced first, so every 32nd tick reaches the poll.
    view_frame_counter += 1;
    cd_jukebox_check();
}

uint16_t cd_seek(uint32_t sector) {
    if (!cd_usable()) return CD_STATUS_ERROR;
    CdSeekRequest& seek = requests().seek;
    seek.addressing = 0;
    seek.transfer = 0;
    seek.count = 0;
    seek.start = sector;
    // Addressing 0 gives an HSG sector. When no drive is usable, the error bit is returned
    // instead.
    return send_request(seek.header, sizeof(CdSeekRequest), CD_SEEK);
}

CdHead cd_head_position() {
    if (!cd_usable()) return {0, CD_STATUS_ERROR};
    // Head location (code 1): byte 1 set to 0 asks for HSG addressing, and the sector comes back
    // in bytes 2 to 5.
    requests().control[1] = 0;
    uint16_t status = ioctl(CD_IOCTL_INPUT, 1);
    return {control32(2), status};
}
