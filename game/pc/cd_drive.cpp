#include "cd_drive.h"

#include <cdio/iso9660.h>
#include <sndfile.h>

#include <algorithm>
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
// The largest disc whose lead-out minute still fits the address byte.
constexpr uint32_t kMaxDiscFrames = 255u * 60 * kCdFramesPerSecond - kLeadIn;

// One file of the sheet, where its first frame lies on the disc.
struct DiscFile {
    std::filesystem::path path;
    bool audio = false;
    uint32_t base = 0;    // disc sector of the file's first frame
    uint32_t frames = 0;  // frames (sectors) the file holds
    SNDFILE* sound = nullptr;
    std::ifstream data;
    ~DiscFile() {
        if (sound) sf_close(sound);
    }
};

struct Disc {
    std::vector<DiscTrack> tracks;
    std::vector<std::unique_ptr<DiscFile>> files;
    uint32_t lead_out = 0;  // first sector behind the last track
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

std::string describe(const std::filesystem::path& p) { return p.filename().string(); }

// A file named by the sheet: relative to the sheet's folder, and never outside it.
bool resolve(const std::filesystem::path& folder, const char* name, std::filesystem::path& out) {
    std::filesystem::path rel(name);
    if (rel.empty() || rel.is_absolute() || rel.has_root_name()) return false;
    for (const auto& part : rel)
        if (part == "..") return false;
    out = folder / rel;
    return true;
}

std::string open_data(DiscFile& f) {
    std::error_code ec;
    auto size = std::filesystem::file_size(f.path, ec);
    if (ec) return describe(f.path) + " cannot be read";
    if (size % kCdSectorSize) return describe(f.path) + " is not made of whole 2,048-byte sectors";
    if (size / kCdSectorSize > kMaxDiscFrames) return describe(f.path) + " is larger than a disc";
    iso9660_t* iso = iso9660_open(f.path.c_str());
    if (!iso) return describe(f.path) + " has no ISO 9660 volume descriptor";
    iso9660_close(iso);
    f.frames = static_cast<uint32_t>(size / kCdSectorSize);
    f.data.open(f.path, std::ios::binary);
    if (!f.data) return describe(f.path) + " cannot be read";
    return {};
}

std::string open_audio(DiscFile& f) {
    SF_INFO info{};
    f.sound = sf_open(f.path.c_str(), SFM_READ, &info);
    if (!f.sound) return describe(f.path) + " is not a sound file that can be read";
    if (info.samplerate != int(kRate) || info.channels != 2 || (info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_16)
        return describe(f.path) + " is not 44,100 Hz 16-bit stereo";
    uint64_t frames = (uint64_t(info.frames) + kSamplesPerCdFrame - 1) / kSamplesPerCdFrame;
    if (frames > kMaxDiscFrames) return describe(f.path) + " is longer than a disc";
    f.frames = static_cast<uint32_t>(frames);
    return {};
}

std::string mount(const std::filesystem::path& sheet, std::unique_ptr<Disc>& out) {
    std::ifstream in(sheet, std::ios::binary);
    if (!in) return "cannot be read";
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.size() > 64 * 1024) return "is too large for a CUE sheet";
    auto sheet_tracks = parse_cue_sheet(text);
    if (!sheet_tracks) return "is not a CUE sheet that can be read";
    if (sheet_tracks->empty()) return "names no track";
    auto disc = std::make_unique<Disc>();
    const auto folder = sheet.parent_path();
    DiscFile* file = nullptr;
    uint32_t position = 0;
    int i = 0;
    for (const CueTrack& t : *sheet_tracks) {
        ++i;
        if (t.file.empty()) return "names no file for track " + std::to_string(i);
        if (!t.audio && !t.data_2048) return "track " + std::to_string(i) + " is neither audio nor 2,048-byte data";
        std::filesystem::path path;
        if (!resolve(folder, t.file.c_str(), path)) return "names " + t.file + ", which is not a file beside it";
        // A PREGAP of silence that is not in the file lies before it.
        long gap = t.index0 ? 0 : std::max(0L, t.zero_pre);
        if (!file || file->path != path) {
            auto f = std::make_unique<DiscFile>();
            f->path = path;
            f->audio = t.audio;
            if (auto why = f->audio ? open_audio(*f) : open_data(*f); !why.empty()) return why;
            if (gap > long(kMaxDiscFrames)) return "is longer than a disc";
            f->base = position + static_cast<uint32_t>(gap);
            file = f.get();
            disc->files.push_back(std::move(f));
        } else if (file->audio != t.audio) {
            return describe(path) + " holds audio and data tracks";
        } else if (gap) {
            return "track " + std::to_string(i) + " has a silent pregap inside its file";
        }
        long start = t.start;
        long length = t.length;
        if (start < 0 || uint64_t(start) >= file->frames)
            return "track " + std::to_string(i) + " starts behind its file's end";
        if (length <= 0 || uint64_t(start) + uint64_t(length) > file->frames) length = long(file->frames) - start;
        DiscTrack track;
        track.audio = t.audio;
        track.sector = file->base + static_cast<uint32_t>(start);
        track.length = static_cast<uint32_t>(length);
        if (uint64_t(track.sector) + track.length > kMaxDiscFrames) return "is longer than a disc";
        position = track.sector + track.length;
        disc->tracks.push_back(track);
    }
    disc->lead_out = position;
    out = std::move(disc);
    return {};
}

// --- reading ------------------------------------------------------------

const DiscFile* file_at(const Disc& disc, uint32_t sector) {
    for (const auto& f : disc.files)
        if (sector >= f->base && sector - f->base < f->frames) return f.get();
    return nullptr;
}

bool read_sectors(Disc& disc, uint32_t sector, uint32_t count, uint8_t* out) {
    for (uint32_t i = 0; i < count; ++i) {
        auto* f = const_cast<DiscFile*>(file_at(disc, sector + i));
        if (!f || f->audio) return false;
        f->data.clear();
        f->data.seekg(std::streamoff(sector + i - f->base) * kCdSectorSize);
        f->data.read(reinterpret_cast<char*>(out + size_t(i) * kCdSectorSize), kCdSectorSize);
        if (!f->data) return false;
    }
    return true;
}

// Stereo sample frames of the disc from sample frame `first` on (silence
// between files and on data tracks).
void read_audio(Disc& disc, uint64_t first, uint32_t count, int16_t* out) {
    std::fill(out, out + 2 * size_t(count), int16_t(0));
    uint32_t done = 0;
    while (done < count) {
        uint64_t at = first + done;
        auto* f = const_cast<DiscFile*>(file_at(disc, static_cast<uint32_t>(at / kSamplesPerCdFrame)));
        uint64_t file_end = 0;
        if (f) file_end = (uint64_t(f->base) + f->frames) * kSamplesPerCdFrame;
        uint32_t n = count - done;
        if (!f || !f->audio) {
            // silence up to the next file
            uint64_t next = UINT64_MAX;
            for (const auto& g : disc.files)
                if (uint64_t(g->base) * kSamplesPerCdFrame > at)
                    next = std::min(next, uint64_t(g->base) * kSamplesPerCdFrame);
            if (f) next = std::min(next, file_end);
            n = static_cast<uint32_t>(std::min<uint64_t>(n, next - at));
        } else {
            n = static_cast<uint32_t>(std::min<uint64_t>(n, file_end - at));
            sf_seek(f->sound, sf_count_t(at - uint64_t(f->base) * kSamplesPerCdFrame), SEEK_SET);
            sf_readf_short(f->sound, out + 2 * size_t(done), n);  // short reads leave silence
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
