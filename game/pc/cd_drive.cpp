#include "cd_drive.h"

#include <cdio/iso9660.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>

#include "clib.h"
#include "cue_sheet.h"
#include "dpmi.h"
#include "machine.h"

namespace pc {

namespace {

constexpr uint32_t kRate = 44100;
// Audio is decoded this far ahead of the clock, and at most twice that much
// waits for an output that does not take it.
constexpr uint32_t kLeadSamples = kRate / 4;
// The drive reads the disc in pieces of at least this much: a read for every
// pump of the game would cost more than the decoding itself.
constexpr uint32_t kReadSamples = kLeadSamples / 4;
constexpr uint32_t kRawSectorSize = 2352;
constexpr size_t kMaxSheetSize = 64 * 1024;
// The largest disc whose lead-out minute still fits the address byte.
constexpr uint32_t kMaxDiscFrames = 255u * 60 * kCdFramesPerSecond - kLeadIn;

// How the frames of a stretch of the disc are stored.
enum class Format : uint8_t {
    Data2048,  // 2,048 bytes of user data a sector
    Mode1Raw,  // 2,352-byte sectors, user data at 16
    Mode2Raw,  // 2,352-byte sectors, form 1 user data at 24
    AudioLe,   // raw 16-bit stereo, little-endian
    AudioBe,   // raw 16-bit stereo, big-endian (MOTOROLA)
    Sound,     // a sound file libsndfile reads
};

bool is_data(Format f) { return f == Format::Data2048 || f == Format::Mode1Raw || f == Format::Mode2Raw; }

// One file of the sheet.
struct DiscFile {
    std::string name;  // as the sheet names it
    std::filesystem::path path;
    uint32_t sector_size = 0;  // of a raw file; 0 for a sound file
    uint32_t frames = 0;       // frames (sectors) the file holds
    SNDFILE* sound = nullptr;
    std::ifstream raw;
    // Where the file's reader stands (bytes of a raw file, sample frames of
    // a sound file), so music read on from there needs no seek.
    uint64_t at = UINT64_MAX;
    ~DiscFile() {
        if (sound) sf_close(sound);
    }
};

// Sectors [start, start + frames) of the disc, stored from frame `offset` of
// `file` on. What no stretch covers is silence (pregaps, postgaps).
struct Stretch {
    uint32_t start = 0;
    uint32_t frames = 0;
    Format format = Format::Data2048;
    DiscFile* file = nullptr;
    uint32_t offset = 0;
};

struct Disc {
    std::vector<DiscTrack> tracks;
    std::vector<std::unique_ptr<DiscFile>> files;
    std::vector<Stretch> stretches;  // in disc order
    uint32_t lead_out = 0;           // first sector behind the last track
};

struct Drive {
    explicit Drive(uint64_t g) : generation(g) {}
    const uint64_t generation;
    bool present = false;        // a sheet was named
    std::unique_ptr<Disc> disc;  // null: no usable disc
    bool door_open = false;
    bool locked = false;
    uint32_t head = 0;  // sector the head rests on
    // Audio play: sectors [start, end), begun at `started_us`.
    bool playing = false;
    bool paused = false;
    uint32_t play_start = 0;
    uint32_t play_end = 0;
    uint32_t paused_at = 0;
    uint64_t started_us = 0;
    uint64_t decoded = 0;  // sample frames handed to the input since the start
};

std::unique_ptr<Drive> current;

Drive& drive() {
    if (!current || current->generation != boot_generation()) current = std::make_unique<Drive>(boot_generation());
    return *current;
}

// --- the card's CD input ------------------------------------------------

struct CdInput {
    std::mutex lock;
    std::deque<int16_t> samples;  // interleaved stereo
    uint8_t source[2] = {0, 1};   // input channel of each output channel
    uint8_t volume[2] = {255, 255};
};
CdInput& input() {
    static CdInput in;
    return in;
}

void input_clear() {
    std::lock_guard<std::mutex> guard(input().lock);
    input().samples.clear();
}

// --- mounting -----------------------------------------------------------

// A file named by the sheet: relative to the sheet's folder, and never outside it.
bool resolve(const std::filesystem::path& folder, const std::string& name, std::filesystem::path& out) {
    std::filesystem::path rel(name);
    if (rel.empty() || rel.is_absolute() || rel.has_root_name()) return false;
    for (const auto& part : rel)
        if (part == "..") return false;
    out = folder / rel;
    return true;
}

// Why a file cannot be opened for reading, in the system's words; empty when it can.
std::string unreadable(const std::filesystem::path& path) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec) return ec.message();
    if (std::filesystem::is_directory(status)) return std::make_error_code(std::errc::is_a_directory).message();
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return {};
    }
    return std::strerror(errno);
}

uint32_t sector_size_of(CueMode mode) { return mode == CueMode::Mode1_2048 ? kCdSectorSize : kRawSectorSize; }

std::string open_raw(DiscFile& f) {
    std::error_code ec;
    auto size = std::filesystem::file_size(f.path, ec);
    if (ec) return f.name + " cannot be read: " + ec.message();
    if (size % f.sector_size)
        return f.name + " is not made of whole " + (f.sector_size == kCdSectorSize ? "2,048" : "2,352") +
               "-byte sectors";
    if (size / f.sector_size > kMaxDiscFrames) return f.name + " is larger than a disc";
    f.frames = static_cast<uint32_t>(size / f.sector_size);
    f.raw.open(f.path, std::ios::binary);
    if (!f.raw) return f.name + " cannot be read: " + unreadable(f.path);
    f.at = 0;
    return {};
}

std::string open_sound(DiscFile& f) {
    SF_INFO info{};
    f.sound = sf_open(f.path.c_str(), SFM_READ, &info);
    if (!f.sound) return f.name + " is not a sound file that can be read";
    // Lossy formats have no sample size of their own; they decode to 16 bits.
    const int sub = info.format & SF_FORMAT_SUBMASK;
    const bool sixteen_bits = sub == SF_FORMAT_PCM_16 || sub == SF_FORMAT_VORBIS || sub == SF_FORMAT_OPUS ||
                              sub == SF_FORMAT_MPEG_LAYER_I || sub == SF_FORMAT_MPEG_LAYER_II ||
                              sub == SF_FORMAT_MPEG_LAYER_III;
    if (info.samplerate != int(kRate) || info.channels != 2 || !sixteen_bits)
        return f.name + " is not 44,100 Hz 16-bit stereo";
    if (info.frames < 0) return f.name + " is not a sound file that can be read";
    uint64_t frames = (uint64_t(info.frames) + kSamplesPerCdFrame - 1) / kSamplesPerCdFrame;
    if (frames > kMaxDiscFrames) return f.name + " is longer than a disc";
    f.frames = static_cast<uint32_t>(frames);
    f.at = 0;
    return {};
}

bool read_data_sector(Disc& disc, uint32_t sector, uint8_t* out);

// Lays the tracks of a sheet out on a disc: each FILE's tracks in its order,
// PREGAP and POSTGAP silence between them, an INDEX 00 pregap read from the file.
std::string mount(const std::filesystem::path& sheet, std::unique_ptr<Disc>& out) {
    std::ifstream in(sheet, std::ios::binary);
    if (!in) return "cannot be read: " + unreadable(sheet);
    std::string text;
    char chunk[4096];
    while (text.size() <= kMaxSheetSize && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, size_t(in.gcount()));
    if (text.size() > kMaxSheetSize) return "is too large for a CUE sheet";
    const CueSheet parsed = parse_cue_sheet(text);
    if (!parsed.error.empty()) return parsed.error;
    const std::vector<CueTrack>& cue = parsed.tracks;
    if (cue.empty()) return "names no track";
    auto disc = std::make_unique<Disc>();
    const auto folder = sheet.parent_path();
    uint64_t position = 0;
    std::vector<uint32_t> gap_begin;  // where each track's pregap begins on the disc
    for (size_t first = 0; first < cue.size();) {
        // The tracks of one FILE line, then the file.
        const std::string& name = cue[first].file;
        size_t last = first;
        while (last + 1 < cue.size() && cue[last + 1].file == name) ++last;
        auto f = std::make_unique<DiscFile>();
        f->name = name;
        const bool sound = cue[first].type != CueFileType::Binary && cue[first].type != CueFileType::Motorola;
        for (size_t k = first; k <= last; ++k) {
            const std::string track = "track " + std::to_string(k + 1);
            if (cue[k].file.empty()) return "names no file for " + track;
            if (cue[k].mode == CueMode::Other)
                return track + " is " + cue[k].mode_name +
                       ", which the drive does not read (it reads AUDIO, MODE1/2048, MODE1/2352 and MODE2/2352)";
            if (sound && cue[k].mode != CueMode::Audio) return track + " is data in the sound file " + name;
            if (k > first && sector_size_of(cue[k].mode) != sector_size_of(cue[first].mode))
                return name + " mixes 2,048- and 2,352-byte sectors";
        }
        if (!resolve(folder, name, f->path)) return "names " + name + ", which is not a file beside it";
        if (auto why = unreadable(f->path); !why.empty()) return name + " cannot be read: " + why;
        if (!sound) f->sector_size = sector_size_of(cue[first].mode);
        if (auto why = sound ? open_sound(*f) : open_raw(*f); !why.empty()) return why;
        uint32_t cursor = 0;  // frames of the file laid out so far
        for (size_t k = first; k <= last; ++k) {
            const CueTrack& t = cue[k];
            const std::string track = "track " + std::to_string(k + 1);
            if (t.start < 0 || uint64_t(t.start) >= f->frames) return track + " starts behind the end of " + name;
            if (t.index0 > t.start) return track + " has its INDEX 00 behind its INDEX 01";
            if (t.pregap > long(kMaxDiscFrames) || t.postgap > long(kMaxDiscFrames)) return "is longer than a disc";
            const long begin = t.index0 >= 0 ? t.index0 : t.start;
            if (begin < long(cursor)) return track + " starts before the track in front of it in " + name;
            uint32_t end = f->frames;
            if (k < last)
                end = static_cast<uint32_t>(std::clamp(cue[k + 1].index0 >= 0 ? cue[k + 1].index0 : cue[k + 1].start,
                                                       t.start + 1L, long(f->frames)));
            gap_begin.push_back(static_cast<uint32_t>(position));
            position += uint64_t(t.pregap);
            if (position + (end - cursor) + uint64_t(t.postgap) > kMaxDiscFrames) return "is longer than a disc";
            // Frames of the file in front of the track's first index are its pregap.
            Stretch s;
            s.start = static_cast<uint32_t>(position);
            s.frames = end - cursor;
            s.file = f.get();
            s.offset = cursor;
            s.format = t.mode == CueMode::Mode1_2048     ? Format::Data2048
                       : t.mode == CueMode::Mode1_2352   ? Format::Mode1Raw
                       : t.mode == CueMode::Mode2_2352   ? Format::Mode2Raw
                       : sound                           ? Format::Sound
                       : t.type == CueFileType::Motorola ? Format::AudioBe
                                                         : Format::AudioLe;
            DiscTrack dt;
            dt.audio = t.mode == CueMode::Audio;
            dt.sector = s.start + static_cast<uint32_t>(t.start) - cursor;
            position += s.frames + uint64_t(t.postgap);
            cursor = end;
            disc->stretches.push_back(s);
            disc->tracks.push_back(dt);
        }
        disc->files.push_back(std::move(f));
        first = last + 1;
    }
    disc->lead_out = static_cast<uint32_t>(position);
    // A track lasts up to the pregap of the next, so its postgap is its own.
    for (size_t k = 0; k < disc->tracks.size(); ++k)
        disc->tracks[k].length =
            (k + 1 < disc->tracks.size() ? gap_begin[k + 1] : disc->lead_out) - disc->tracks[k].sector;
    // The game finds its files through the volume descriptor of the first data track.
    for (size_t k = 0; k < disc->tracks.size(); ++k) {
        const DiscTrack& t = disc->tracks[k];
        if (t.audio) continue;
        uint8_t sector[kCdSectorSize];
        iso9660_pvd_t pvd;
        static_assert(sizeof pvd == kCdSectorSize);
        const bool read = read_data_sector(*disc, t.sector + 16, sector);
        std::memcpy(&pvd, sector, sizeof pvd);
        if (!read || pvd.type != ISO_VD_PRIMARY || std::memcmp(pvd.id, ISO_STANDARD_ID, 5) != 0)
            return disc->stretches[k].file->name + " has no ISO 9660 volume descriptor";
        break;
    }
    out = std::move(disc);
    return {};
}

// --- reading ------------------------------------------------------------

// The stretch holding `sector`, or null in silence and behind the lead-out.
const Stretch* stretch_at(const Disc& disc, uint32_t sector) {
    auto behind = std::upper_bound(disc.stretches.begin(), disc.stretches.end(), sector,
                                   [](uint32_t s, const Stretch& st) { return s < st.start; });
    if (behind == disc.stretches.begin()) return nullptr;
    const Stretch& s = *(behind - 1);
    return sector - s.start < s.frames ? &s : nullptr;
}

bool read_raw(DiscFile& f, uint64_t at, char* out, size_t size) {
    if (f.at != at) {
        f.raw.clear();
        f.raw.seekg(std::streamoff(at));
    }
    f.raw.read(out, std::streamsize(size));
    f.at = f.raw ? at + size : UINT64_MAX;
    return bool(f.raw);
}

// The 2,048 bytes of user data of one sector of a data track. Raw sectors
// are taken on their sync pattern; their EDC and ECC go unchecked.
bool read_data_sector(Disc& disc, uint32_t sector, uint8_t* out) {
    const Stretch* s = stretch_at(disc, sector);
    if (!s || !is_data(s->format)) return false;
    DiscFile& f = *s->file;
    uint8_t raw[kRawSectorSize];
    if (!read_raw(f, (uint64_t(s->offset) + (sector - s->start)) * f.sector_size, reinterpret_cast<char*>(raw),
                  f.sector_size))
        return false;
    static constexpr uint8_t kSync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
    size_t user = 0;
    if (s->format != Format::Data2048) {
        if (std::memcmp(raw, kSync, sizeof kSync) != 0) return false;
        user = 16;
        if (s->format == Format::Mode2Raw) {
            // A form 2 sector holds 2,324 bytes that are no file's data.
            if (raw[18] & 0x20) return false;
            user = 24;
        }
    }
    std::memcpy(out, raw + user, kCdSectorSize);
    return true;
}

bool read_sectors(Disc& disc, uint32_t sector, uint32_t count, uint8_t* out) {
    for (uint32_t i = 0; i < count; ++i)
        if (!read_data_sector(disc, sector + i, out + size_t(i) * kCdSectorSize)) return false;
    return true;
}

// Stereo sample frames of the disc from sample frame `first` on (silence in
// gaps and on data tracks). Music is read on from where the last read ended;
// a file's reader is moved only when play jumps.
void read_audio(Disc& disc, uint64_t first, uint32_t count, int16_t* out) {
    std::fill(out, out + 2 * size_t(count), int16_t(0));
    uint32_t done = 0;
    while (done < count) {
        const uint64_t at = first + done;
        const uint32_t sector = static_cast<uint32_t>(std::min<uint64_t>(at / kSamplesPerCdFrame, UINT32_MAX));
        const Stretch* s = stretch_at(disc, sector);
        uint64_t end = UINT64_MAX;  // the end of what lies at `at`
        if (s) {
            end = (uint64_t(s->start) + s->frames) * kSamplesPerCdFrame;
        } else {
            for (const Stretch& next : disc.stretches)
                if (next.start > sector) {
                    end = uint64_t(next.start) * kSamplesPerCdFrame;
                    break;
                }
        }
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count - done, end - at));
        if (s && !is_data(s->format)) {
            DiscFile& f = *s->file;
            const uint64_t from =
                uint64_t(s->offset) * kSamplesPerCdFrame + (at - uint64_t(s->start) * kSamplesPerCdFrame);
            int16_t* to = out + 2 * size_t(done);
            if (s->format == Format::Sound) {
                if (f.at != from && sf_seek(f.sound, sf_count_t(from), SEEK_SET) < 0) f.at = UINT64_MAX;
                else f.at = from;
                // A short read leaves silence, and the reader where it stopped.
                if (f.at != UINT64_MAX) {
                    sf_count_t got = sf_readf_short(f.sound, to, n);
                    f.at = got == sf_count_t(n) ? from + n : UINT64_MAX;
                }
            } else {
                // What a failed read left is taken as it is: the rest stays silent.
                read_raw(f, from * 4, reinterpret_cast<char*>(to), 4 * size_t(n));
                const bool big = s->format == Format::AudioBe;
                auto* bytes = reinterpret_cast<uint8_t*>(to);
                for (size_t i = 0; i < 2 * size_t(n); ++i) {
                    const uint8_t lo = bytes[2 * i + (big ? 1 : 0)], hi = bytes[2 * i + (big ? 0 : 1)];
                    to[i] = static_cast<int16_t>(uint16_t(lo | hi << 8));
                }
            }
        }
        done += std::max<uint32_t>(n, 1);
    }
}

// --- the clock ----------------------------------------------------------

// The sector audio play has reached; stops play at its end.
uint32_t play_position(Drive& d) {
    if (!d.playing) return d.paused ? d.paused_at : d.head;
    uint64_t elapsed = (now_us() - d.started_us) * kCdFramesPerSecond / 1'000'000;
    if (elapsed >= d.play_end - d.play_start) {
        d.playing = false;
        d.head = d.play_end;
        return d.head;
    }
    return d.play_start + static_cast<uint32_t>(elapsed);
}

void stop_play(Drive& d) {
    if (d.playing) {
        d.paused_at = play_position(d);
        d.paused = d.playing;
        d.playing = false;
        if (d.paused) d.head = d.paused_at;
    } else {
        d.paused = false;
    }
    input_clear();
}

// --- requests -----------------------------------------------------------

uint32_t red_book_to_sector(uint32_t address) {
    uint32_t frame = address & 0xFF, second = (address >> 8) & 0xFF, minute = (address >> 16) & 0xFF;
    uint32_t f = (minute * 60 + second) * kCdFramesPerSecond + frame;
    return f < kLeadIn ? 0 : f - kLeadIn;
}

uint32_t sector_to_red_book(uint32_t sector) {
    uint32_t f = sector + kLeadIn;
    return (f / (60 * kCdFramesPerSecond)) << 16 | (f / kCdFramesPerSecond % 60) << 8 | f % kCdFramesPerSecond;
}

uint8_t bcd(uint32_t v) { return static_cast<uint8_t>((v / 10) << 4 | v % 10); }

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool disc_ready(const Drive& d) { return d.disc && !d.door_open; }

uint16_t ioctl_input(Drive& d, uint8_t* block, uint16_t count) {
    if (count < 1) return kCdErrorUnknownCommand;
    switch (block[0]) {
    case 6: {
        if (count < 5) return kCdErrorUnknownCommand;
        uint32_t status = kCdDataAndAudio | kCdAudioChannelControl | kCdRedBook;
        if (d.door_open) status |= kCdDoorOpen;
        if (!d.locked) status |= kCdDoorUnlocked;
        if (!disc_ready(d)) status |= kCdNoDisc;
        if (disc_ready(d)) play_position(d);  // play may have reached its end
        if (disc_ready(d) && d.playing) status |= kCdAudioPlaying;
        put32(block + 1, status);
        return 0;
    }
    default: break;
    }
    if (!disc_ready(d)) return kCdErrorNotReady;
    const Disc& disc = *d.disc;
    switch (block[0]) {
    case 1:
        if (count < 6) return kCdErrorUnknownCommand;
        put32(block + 2, block[1] == 1 ? sector_to_red_book(play_position(d)) : play_position(d));
        return 0;
    case 10:
        if (count < 7) return kCdErrorUnknownCommand;
        block[1] = 1;
        block[2] = static_cast<uint8_t>(std::min<size_t>(disc.tracks.size(), 99));
        put32(block + 3, sector_to_red_book(disc.lead_out));
        return 0;
    case 11: {
        if (count < 7) return kCdErrorUnknownCommand;
        uint8_t n = block[1];
        if (n < 1 || n > disc.tracks.size()) return kCdErrorUnknownCommand;
        const DiscTrack& t = disc.tracks[n - 1u];
        put32(block + 2, sector_to_red_book(t.sector));
        if (count >= 7) block[6] = t.audio ? 0x20 : 0x60;  // two audio channels / data
        return 0;
    }
    case 12: {
        if (count < 11) return kCdErrorUnknownCommand;
        uint32_t at = play_position(d);
        size_t index = 0;
        for (size_t i = 0; i < disc.tracks.size(); ++i)
            if (disc.tracks[i].sector <= at) index = i;
        const DiscTrack& t = disc.tracks[index];
        uint32_t rel = at >= t.sector ? at - t.sector : 0;
        uint32_t abs = sector_to_red_book(at);
        block[1] = t.audio ? 0x01 : 0x41;
        block[2] = bcd(uint32_t(index + 1));
        block[3] = 1;
        block[4] = static_cast<uint8_t>(rel / (60 * kCdFramesPerSecond));
        block[5] = static_cast<uint8_t>(rel / kCdFramesPerSecond % 60);
        block[6] = static_cast<uint8_t>(rel % kCdFramesPerSecond);
        block[7] = 0;
        block[8] = static_cast<uint8_t>(abs >> 16);
        block[9] = static_cast<uint8_t>(abs >> 8);
        block[10] = static_cast<uint8_t>(abs);
        return 0;
    }
    default: return kCdErrorUnknownCommand;
    }
}

uint16_t ioctl_output(Drive& d, const uint8_t* block, uint16_t count) {
    if (count < 1) return kCdErrorUnknownCommand;
    switch (block[0]) {
    case 1:
        if (count < 2) return kCdErrorUnknownCommand;
        d.locked = block[1] == 1;
        return 0;
    case 3: {
        if (count < 9) return kCdErrorUnknownCommand;
        std::lock_guard<std::mutex> guard(input().lock);
        for (int c = 0; c < 2; ++c) {
            input().source[c] = block[1 + 2 * c];
            input().volume[c] = block[2 + 2 * c];
        }
        return 0;
    }
    default: return kCdErrorUnknownCommand;
    }
}

uint16_t play(Drive& d, uint8_t* r) {
    if (!disc_ready(d)) return kCdErrorNotReady;
    uint32_t start = r[13] == 1 ? red_book_to_sector(le32(r + 14)) : le32(r + 14);
    uint32_t count = le32(r + 18);
    stop_play(d);
    d.paused = false;
    uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(start) + count, d.disc->lead_out));
    if (start >= end) return 0;
    d.playing = true;
    d.play_start = start;
    d.play_end = end;
    d.started_us = now_us();
    d.decoded = 0;
    cd_drive_pump();
    return 0;
}

uint16_t device_request(Drive& d, uint8_t* r, uint32_t length) {
    const uint8_t command = r[2];
    switch (command) {
    case 3:     // IOCTL input
    case 12: {  // IOCTL output
        if (length < 20) return kCdErrorUnknownCommand;
        uint32_t transfer = le32(r + 14);
        uint16_t count = static_cast<uint16_t>(r[18] | r[19] << 8);
        uint32_t address = real_address(static_cast<uint16_t>(transfer >> 16), static_cast<uint16_t>(transfer));
        if (!count || !machine().memory.valid(address, count)) return kCdErrorUnknownCommand;
        uint8_t* block = lin(address, count);
        return command == 3 ? ioctl_input(d, block, count) : ioctl_output(d, block, count);
    }
    case 131:  // seek
        if (length < 24) return kCdErrorUnknownCommand;
        if (!disc_ready(d)) return kCdErrorNotReady;
        stop_play(d);
        d.paused = false;
        d.head = r[13] == 1 ? red_book_to_sector(le32(r + 20)) : le32(r + 20);
        return 0;
    case 132:
        if (length < 22) return kCdErrorUnknownCommand;
        return play(d, r);
    case 133:
        if (!disc_ready(d)) return kCdErrorNotReady;
        stop_play(d);
        return 0;
    default: return kCdErrorUnknownCommand;
    }
}

void cd_extension(Regs& r) {
    Drive& d = drive();
    switch (r.ax()) {
    case 0x1500:
        r.set_bx(d.present ? 1 : 0);
        if (d.present) r.set_cx(kCdDriveLetter);
        return;
    case 0x1508: {
        if (!d.present || r.cx() != kCdDriveLetter) {
            r.set_ax(0x0F);  // invalid drive
            r.set_carry(true);
            return;
        }
        uint32_t sector = uint32_t(r.si()) << 16 | r.di();
        uint32_t count = r.dx();
        uint32_t address = real_address(r.es, r.bx());
        if (!disc_ready(d)) {
            r.set_ax(0x15);  // drive not ready
            r.set_carry(true);
            return;
        }
        if (!machine().memory.valid(address, count * kCdSectorSize) ||
            !read_sectors(*d.disc, sector, count, lin(address, count * kCdSectorSize))) {
            r.set_ax(0x0B);  // read fault
            r.set_carry(true);
            return;
        }
        d.head = sector + count;
        r.set_ax(0);
        r.set_carry(false);
        return;
    }
    case 0x1510: {
        uint32_t address = real_address(r.es, r.bx());
        if (!d.present || r.cx() != kCdDriveLetter || !machine().memory.valid(address, 13)) {
            r.set_ax(0x0F);
            r.set_carry(true);
            return;
        }
        uint8_t* head = lin(address, 13);
        uint32_t length = std::max<uint32_t>(head[0], 13);
        if (!machine().memory.valid(address, length)) return;
        uint8_t* request = lin(address, length);
        uint16_t error = device_request(d, request, length);
        uint16_t status = kCdStatusDone | (error ? kCdStatusError | error : 0);
        if (d.playing) play_position(d);
        if (d.playing) status |= kCdStatusBusy;
        request[3] = static_cast<uint8_t>(status);
        request[4] = static_cast<uint8_t>(status >> 8);
        r.set_carry(false);
        return;
    }
    default: return;
    }
}

}  // namespace

std::string check_disc_image(const std::filesystem::path& sheet) {
    std::unique_ptr<Disc> disc;
    return mount(sheet, disc);
}

void install_cd_drive(const std::filesystem::path& sheet) {
    Drive& d = drive();
    input_clear();
    attach_interrupt(kMultiplexInterrupt, &cd_extension);
    if (sheet.empty()) return;
    d.present = true;
    if (auto why = mount(sheet, d.disc); !why.empty()) {
        d.disc.reset();
        printf("drune: the disc image %s %s; the drive has no disc\n", sheet.string().c_str(), why.c_str());
    }
}

void cd_set_door_open(bool open) {
    Drive& d = drive();
    d.door_open = open;
    if (open) {
        d.playing = d.paused = false;
        input_clear();
    }
}

bool cd_door_locked() { return drive().locked; }

const std::vector<DiscTrack>& cd_disc_tracks() {
    static const std::vector<DiscTrack> none;
    Drive& d = drive();
    return d.disc ? d.disc->tracks : none;
}

void cd_drive_pump() {
    if (!current || current->generation != boot_generation()) return;
    Drive& d = *current;
    if (!d.playing || !d.disc) return;
    uint64_t total = uint64_t(d.play_end - d.play_start) * kSamplesPerCdFrame;
    uint64_t due = (now_us() - d.started_us) * kRate / 1'000'000 + kLeadSamples;
    uint64_t target = std::min(total, due);
    if (d.decoded >= target || (target < total && target - d.decoded < kReadSamples)) return;
    std::vector<int16_t> buffer(2 * size_t(target - d.decoded));
    read_audio(*d.disc, uint64_t(d.play_start) * kSamplesPerCdFrame + d.decoded,
               static_cast<uint32_t>(target - d.decoded), buffer.data());
    d.decoded = target;
    std::lock_guard<std::mutex> guard(input().lock);
    auto& q = input().samples;
    q.insert(q.end(), buffer.begin(), buffer.end());
    if (q.size() > 4 * size_t(kLeadSamples)) q.erase(q.begin(), q.end() - 4 * std::ptrdiff_t(kLeadSamples));
}

void cd_input_mix(float* left, float* right, int count) {
    CdInput& in = input();
    std::lock_guard<std::mutex> guard(in.lock);
    int n = std::min<int>(count, static_cast<int>(in.samples.size() / 2));
    float gain[2] = {in.volume[0] / 255.0f, in.volume[1] / 255.0f};
    float* out[2] = {left, right};
    for (int i = 0; i < n; ++i) {
        int16_t frame[2] = {in.samples[2 * size_t(i)], in.samples[2 * size_t(i) + 1]};
        for (int c = 0; c < 2; ++c)
            if (in.source[c] < 2) out[c][i] += frame[in.source[c]] * gain[c];
    }
    in.samples.erase(in.samples.begin(), in.samples.begin() + 2 * n);
}

void cd_input_skip(int count) {
    CdInput& in = input();
    std::lock_guard<std::mutex> guard(in.lock);
    size_t n = std::min(in.samples.size(), 2 * size_t(std::max(count, 0)));
    in.samples.erase(in.samples.begin(), in.samples.begin() + std::ptrdiff_t(n));
}

}  // namespace pc
