/*
 * Builds the demo's game CD as files on disk: synthetic animation clips are encoded into a
 * run-length frame stream, packed into an ISO 9660 image through libisofs, and joined by
 * synthesized music tracks written through libsndfile and a CUE sheet naming them all.
 * write_demo_disc drives the whole path: demo_clip_names lists the clips, demo_clip draws each one
 * and mpg_stream encodes it, write_iso packs them, then the audio and cue_sheet follow. The
 * finished ISO is read back from disk, so it must be written first. write_raw_disc then turns it
 * and the same audio into raw 2,352-byte sectors with a second sheet.
 */
#include "testdata/disc_image.h"

#define LIBISOFS_WITHOUT_LIBBURN 1  // the burn_source interface comes from libisofs itself
#include <libisofs/libisofs.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

#include "testdata/bytes.h"
#include "testdata/cd_sectors.h"
#include "testdata/font.h"

namespace testdata {

namespace {

// The time the demo's disc was mastered: 1 June 1995, 12:00 UTC.
constexpr time_t DISC_TIME = 802008000;

// Prepends the two-byte kind field, pads to an even size, then puts the padded size in front as a
// 32-bit length. Example: a 5-byte body becomes 7 bytes, is padded to 8, and the result is 12
// bytes with 8 as its length.
void finish_frame(std::vector<uint8_t>& body, uint8_t kind_bit) {
    body.insert(body.begin(), {kind_bit, 0});
    if (body.size() % 2) body.push_back(0);
    std::vector<uint8_t> out;
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    body.swap(out);
}

// Counts equal bytes from `at`, capped at `limit`. It is at least 1, because callers only pass
// `at` below the size. Example: 7,7,7,2 from 0 gives 3.
size_t run_length(const Pixels& p, size_t at, size_t limit) {
    size_t n = 1;
    while (at + n < p.size() && n < limit && p[at + n] == p[at]) ++n;
    return n;
}

}  // namespace

// Runs of 3 or more identical pixels become (257 - run, value), so a run of 3 codes as 254 and a
// run of 128 as 129. Other pixels go out as literals with a header of count - 1 (0..127). Example:
// 1,2,5,5,5 encodes as 1,1,2,254,5.
std::vector<uint8_t> mpg_full_frame(const Pixels& pixels) {
    std::vector<uint8_t> body;
    size_t at = 0;
    while (at < pixels.size()) {
        size_t run = run_length(pixels, at, 128);
        if (run >= 3) {
            body.push_back(static_cast<uint8_t>(257 - run));
            body.push_back(pixels[at]);
            at += run;
            continue;
        }
        // The literal stretch stops where a run of 3 begins, so the next pass codes that run. It
        // takes at least one pixel, because run < 3 here, which keeps n - 1 from wrapping.
        size_t start = at, n = 0;
        while (at < pixels.size() && n < 128 && run_length(pixels, at, 3) < 3) {
            ++at;
            ++n;
        }
        body.push_back(static_cast<uint8_t>(n - 1));
        body.insert(body.end(), pixels.begin() + std::ptrdiff_t(start), pixels.begin() + std::ptrdiff_t(at));
    }
    finish_frame(body, 0x80);
    return body;
}

std::vector<uint8_t> mpg_delta_frame(const Pixels& previous, const Pixels& pixels) {
    std::vector<uint8_t> body;
    size_t at = 0;
    while (at < pixels.size()) {
        size_t same = 0;
        while (at + same < pixels.size() && pixels[at + same] == previous[at + same] && same < 255) ++same;
        if (same) {
            // Unchanged pixels that reach the end of the frame are not coded; the terminator
            // covers them.
            if (at + same == pixels.size()) break;
            body.push_back(0);
            body.push_back(static_cast<uint8_t>(same));
            at += same;
            continue;
        }
        size_t run = run_length(pixels, at, 128);
        if (run >= 2) {
            body.push_back(static_cast<uint8_t>(run - 1));
            body.push_back(pixels[at]);
            at += run;
            continue;
        }
        size_t start = at, n = 0;
        // Literals end at a pixel that matches `previous` (which becomes a skip) or at the start
        // of a run of 2. At least one is taken, since the checks above failed for this pixel.
        while (at < pixels.size() && n < 127 && pixels[at] != previous[at] && run_length(pixels, at, 2) < 2) {
            ++at;
            ++n;
        }
        body.push_back(static_cast<uint8_t>(256 - n));
        body.insert(body.end(), pixels.begin() + std::ptrdiff_t(start), pixels.begin() + std::ptrdiff_t(at));
    }
    body.push_back(0);
    body.push_back(0);
    finish_frame(body, 0x00);
    return body;
}

// The first word is the header's own byte size: 2 for itself, 6 for width, height and a zero word,
// and 768 for the palette give 776, plus 2 per trailing word (780 for the default of 2). A shorter
// palette is padded with zeros and a longer one is cut at 768. Of the trailing words, only word 1
// is non-zero: it holds the frame count.
std::vector<uint8_t> mpg_header(uint16_t width, uint16_t height, const std::vector<uint8_t>& palette,
                                uint16_t frame_count, int words) {
    std::vector<uint8_t> out;
    put16(out, static_cast<uint32_t>(776 + 2 * words));
    put16(out, width);
    put16(out, height);
    put16(out, 0);
    for (size_t i = 0; i < 768; ++i) put8(out, i < palette.size() ? palette[i] : 0);
    for (int i = 0; i < words; ++i) put16(out, i == 1 ? frame_count : 0);
    return out;
}

std::vector<uint8_t> mpg_stream(uint16_t width, uint16_t height, const std::vector<uint8_t>& palette,
                                const std::vector<Pixels>& frames, int words) {
    // The frame count is cast to 16 bits, so more than 65,535 frames would wrap in the header.
    std::vector<uint8_t> out = mpg_header(width, height, palette, static_cast<uint16_t>(frames.size()), words);
    for (size_t i = 0; i < frames.size(); ++i) {
        // Each delta is taken against the frame just before it, so a decoder must play the frames
        // in order.
        auto f = i == 0 ? mpg_full_frame(frames[i]) : mpg_delta_frame(frames[i - 1], frames[i]);
        out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

void write_iso(const std::filesystem::path& iso,
               const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
    // The files go into a scratch folder beside the image, which libisofs then
    // takes whole (by its absolute path: it takes no other).
    std::filesystem::path scratch = iso;
    // The process id in the name keeps concurrent runs apart, and remove_all clears what an
    // interrupted run left behind.
    scratch += ".tree-" + std::to_string(::getpid());
    std::filesystem::remove_all(scratch);
    for (const auto& [name, bytes] : files) write_file(scratch / name, bytes);
    // Initialised once per process. If that first start fails, every later call throws.
    static bool started = iso_init() == 1;
    if (!started) throw std::runtime_error("libisofs does not start");
    IsoImage* image = nullptr;
    if (iso_image_new("KELVA", &image) != 1) throw std::runtime_error("libisofs cannot make an image");
    int added = iso_tree_add_dir_rec(image, iso_image_get_root(image), std::filesystem::absolute(scratch).c_str());
    IsoWriteOpts* opts = nullptr;
    iso_write_opts_new(&opts, 0);
    // Level 2 permits longer file names than level 1. With Rock Ridge off and version suffixes
    // omitted, names appear on the disc exactly as they were given.
    iso_write_opts_set_iso_level(opts, 2);
    iso_write_opts_set_rockridge(opts, 0);
    iso_write_opts_set_omit_version_numbers(opts, 1);
    // One fixed time for the volume and every record, so the same files always make the same image.
    iso_write_opts_set_always_gmt(opts, 1);
    iso_write_opts_set_dir_rec_mtime(opts, 1);
    // Every file and directory record gets DISC_TIME in place of the scratch files' real times.
    iso_write_opts_set_replace_timestamps(opts, 2);
    iso_write_opts_set_default_timestamp(opts, DISC_TIME);
    char volume_time[] = "1995060112000000";
    iso_write_opts_set_pvd_times(opts, DISC_TIME, DISC_TIME, 0, DISC_TIME, volume_time);
    struct burn_source* source = nullptr;
    // The image is only turned into a byte source if the whole tree was added; otherwise the add's
    // result code reaches the error path.
    int made = added == 1 ? iso_image_create_burn_source(image, opts, &source) : added;
    iso_write_opts_free(opts);
    if (made != 1) {
        iso_image_unref(image);
        std::filesystem::remove_all(scratch);
        throw std::runtime_error("libisofs cannot write " + iso.string());
    }
    // The image goes to a .tmp file and is renamed at the end, so `iso` only appears once
    // complete.
    std::filesystem::path temporary = iso;
    temporary += ".tmp";
    std::ofstream out(temporary, std::ios::binary);
    unsigned char buffer[2048];
    // Copies 2,048-byte blocks until a read returns anything other than a full block.
    while (source->read_xt(source, buffer, sizeof buffer) == int(sizeof buffer))
        out.write(reinterpret_cast<const char*>(buffer), sizeof buffer);
    source->free_data(source);
    std::free(source);
    iso_image_unref(image);
    out.close();
    std::filesystem::remove_all(scratch);
    // The stream is checked after the scratch folder is removed, so that folder is cleaned up
    // either way.
    if (!out) throw std::runtime_error("cannot write " + iso.string());
    std::filesystem::rename(temporary, iso);
}

void write_audio_track(const std::filesystem::path& path, const std::vector<int16_t>& stereo, bool flac) {
    std::filesystem::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = (flac ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
    // The file type follows info.format, not the path's extension.
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr));
    // One frame is a left/right pair, so an odd final sample would be dropped.
    sf_count_t frames = sf_count_t(stereo.size() / 2);
    sf_count_t wrote = sf_writef_short(f, stereo.data(), frames);
    sf_close(f);
    if (wrote != frames) throw std::runtime_error("cannot write " + path.string());
}

std::vector<int16_t> demo_music(int n, double seconds) {
    // A slow arpeggio over a drone, in a key and tempo of its own per track.
    const double base = 110.0 * std::pow(2.0, (n * 5 % 12) / 12.0);
    const int steps[8] = {0, 4, 7, 12, 7, 4, 9, 5};
    const double beat = 0.25 + 0.05 * (n % 3);
    const size_t count = size_t(seconds * 44100);
    std::vector<int16_t> out(2 * count);
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / 44100.0;
        int b = int(t / beat);
        double in_beat = t - b * beat;
        // The arpeggio note is an octave above the base, and it decays by exp(-6t) within each
        // beat.
        double note = base * 2 * std::pow(2.0, steps[(b + n) % 8] / 12.0);
        double env = std::exp(-in_beat * 6.0);
        double v = 0.25 * env * std::sin(2 * M_PI * note * t) + 0.12 * std::sin(2 * M_PI * base * t) +
                   0.05 * std::sin(2 * M_PI * base * 1.5 * t);
        // Half-second fades at both ends, by whichever limit is smallest.
        double fade = std::min({1.0, t / 0.5, (seconds - t) / 0.5});
        // pan stays within 0.1..0.9, so the left gain (1.2 - pan) and the right gain (0.2 + pan)
        // stay within 0.3..1.1. With |v| at most 0.42, the peak is about 9,240, well inside int16.
        double pan = 0.5 + 0.4 * std::sin(t * 0.7 + n);
        out[2 * i] = static_cast<int16_t>(std::lround(v * fade * (1.2 - pan) * 20000));
        out[2 * i + 1] = static_cast<int16_t>(std::lround(v * fade * (0.2 + pan) * 20000));
    }
    return out;
}

std::string cue_sheet(const std::vector<DiscTrackFile>& tracks) {
    std::string out;
    char line[128];
    for (size_t i = 0; i < tracks.size(); ++i) {
        const auto& t = tracks[i];
        // Only the upper-case .WAV and .FLAC suffixes count as WAVE; any other file is listed as
        // BINARY.
        bool wave = t.file.size() > 4 && (t.file.ends_with(".WAV") || t.file.ends_with(".FLAC"));
        out += "FILE \"" + t.file + "\" " + (wave ? "WAVE" : "BINARY") + "\n";
        std::snprintf(line, sizeof line, "  TRACK %02zu %s\n", i + 1, t.audio ? "AUDIO" : "MODE1/2048");
        out += line;
        if (t.pregap_frames) {
            // CD time runs at 75 frames a second and 4,500 a minute. A pregap of 150 frames prints
            // as 00:02:00.
            std::snprintf(line, sizeof line, "    PREGAP %02d:%02d:%02d\n", t.pregap_frames / 4500,
                          t.pregap_frames / 75 % 60, t.pregap_frames % 75);
            out += line;
        }
        out += "    INDEX 01 00:00:00\n";
    }
    return out;
}

namespace {

// The same minute:second:frame form, used for INDEX positions. 4,650 frames gives 01:02:00.
std::string msf(uint32_t frames) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", frames / 4500, frames / 75 % 60, frames % 75);
    return text;
}

}  // namespace

std::string write_raw_disc(const std::filesystem::path& folder, const std::string& base,
                           const std::vector<uint8_t>& iso, const std::vector<std::vector<int16_t>>& audio,
                           const std::vector<int>& pregaps, const RawDisc& form) {
    if (iso.size() % 2048) throw std::runtime_error("an ISO image is made of 2,048-byte sectors");
    std::filesystem::create_directories(folder);
    std::string sheet;
    std::ofstream out;
    std::string file;
    uint32_t in_file = 0;  // frames written into the current file
    uint32_t lba = 0;      // disc sector of the next frame
    // Switching files resets in_file, because INDEX times in a sheet count from the start of their
    // own FILE.
    auto open = [&](const std::string& name) {
        if (out.is_open()) out.close();
        file = name;
        out.open(folder / name, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
        in_file = 0;
        sheet += "FILE \"" + name + "\" " + (form.motorola ? "MOTOROLA" : "BINARY") + "\n";
    };
    // With one_file, every track shares <base>.BIN. Otherwise track 0 writes <base>-01.BIN, track
    // 1 <base>-02.BIN, and so on.
    auto name_of = [&](size_t track) {
        char n[8];
        std::snprintf(n, sizeof n, "-%02zu", track + 1);
        return base + (form.one_file ? "" : n) + ".BIN";
    };
    open(name_of(0));
    sheet += std::string("  TRACK 01 ") + (form.mode2 ? "MODE2/2352" : "MODE1/2352") + "\n    INDEX 01 00:00:00\n";
    const uint32_t data_sectors = uint32_t(iso.size() / 2048);
    for (uint32_t i = 0; i < data_sectors; ++i, ++lba, ++in_file) {
        const uint8_t* user = iso.data() + size_t(i) * 2048;
        // The MODE2 form needs to know which sector is the data track's last.
        RawSector s = form.mode2 ? mode2_form1_sector(lba, user, i + 1 == data_sectors) : mode1_sector(lba, user);
        out.write(reinterpret_cast<const char*>(s.data()), s.size());
    }
    for (size_t t = 0; t < audio.size(); ++t) {
        if (!form.one_file) open(name_of(t + 1));
        char line[32];
        std::snprintf(line, sizeof line, "  TRACK %02zu AUDIO\n", t + 2);
        sheet += line;
        const uint32_t gap = t < pregaps.size() ? uint32_t(pregaps[t]) : 0;
        // With silent_pregaps, the gap is only named in the sheet and no bytes are written.
        // Otherwise the gap is written as zeroed sectors that start at INDEX 00.
        if (gap && form.silent_pregaps) {
            sheet += "    PREGAP " + msf(gap) + "\n";
        } else if (gap) {
            sheet += "    INDEX 00 " + msf(in_file) + "\n";
            const std::vector<char> silence(size_t(gap) * kRawSector, 0);
            out.write(silence.data(), std::streamsize(silence.size()));
            in_file += gap;
        }
        lba += gap;
        // In one-file mode in_file keeps growing across tracks, so INDEX 01 is an offset inside
        // the shared BIN.
        sheet += "    INDEX 01 " + msf(in_file) + "\n";
        std::vector<uint8_t> bytes;
        bytes.reserve(audio[t].size() * 2 + kRawSector);
        for (int16_t v : audio[t]) {
            const uint16_t u = static_cast<uint16_t>(v);
            const uint8_t lo = static_cast<uint8_t>(u), hi = static_cast<uint8_t>(u >> 8);
            // Samples stay little-endian by default and swap to big-endian for MOTOROLA.
            bytes.push_back(form.motorola ? hi : lo);
            bytes.push_back(form.motorola ? lo : hi);
        }
        // Rounded up to whole sectors with zeros. A raw sector holds 588 stereo frames (1/75 s),
        // so the demo's whole-second tracks fill it exactly: 40 s gives 3,000 sectors.
        bytes.resize((bytes.size() + kRawSector - 1) / kRawSector * kRawSector, 0);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        in_file += uint32_t(bytes.size() / kRawSector);
        lba += uint32_t(bytes.size() / kRawSector);
    }
    out.close();
    // The error names the last file opened, which is the one being written when the stream failed.
    if (!out) throw std::runtime_error("cannot write " + (folder / file).string());
    return sheet;
}

namespace {

// The number paired with each action is how many numbered variants it has. demo_clip_names uses it
// only for set 13, "PL".
const char* const SETS[14] = {"IMSC", "IMDD", "IMFF", "IMB", "VSC", "VDD", "VFF",
                              "VB",   "PSC",  "PDD",  "PFF", "PB",  "DBB", "PL"};
const std::pair<const char*, int> ACTIONS[25] = {{"FL", 3},     {"FT", 3},    {"FM", 3},  {"FD", 3},    {"LM", 0},
                                                 {"TM", 0},     {"MM", 0},    {"DM", 0},  {"HL", 2},    {"THD", 0},
                                                 {"MH", 0},     {"DH", 2},    {"THI", 2}, {"IW", 0},    {"FLY", 0},
                                                 {"JUMP", 0},   {"EXPL", 2},  {"CON", 0}, {"DON", 0},   {"NOVA", 0},
                                                 {"STASIS", 0}, {"SHOCK", 0}, {"SUN", 4}, {"INTRO", 0}, {"EXTRO", 0}};

// Glyphs of one of the game's fonts, to write the clip's name into its frames.
struct Lettering {
    std::vector<uint8_t> font = game_font(GameFont::Large12x22);
    int height() const { return font[0] | font[1] << 8; }
    int draw(Pixels& p, int w, int h, int x, int y, const std::string& text, uint8_t ink) const {
        for (unsigned char c : text) {
            if (c < 0x20) continue;
            size_t entry = 2 + 4 * size_t(c - 0x20);
            int offset = font[entry] | font[entry + 1] << 8, width = font[entry + 2] | font[entry + 3] << 8;
            for (int r = 0; r < height(); ++r)
                for (int col = 0; col < width; ++col)
                    if (font[size_t(offset + r * width + col)] && x + col >= 0 && x + col < w && y + r >= 0 &&
                        y + r < h)
                        p[size_t((y + r) * w + x + col)] = ink;
            x += width;
        }
        return x;
    }
};

struct ClipLook {
    uint16_t width, height;
    int frames;
    bool own_palette;
};

// Picks a clip's size and length by file name; any name not matched gets 128×80 with 24 frames.
ClipLook look_of(const std::string& file) {
    if (file == "PLINTRO.MPG") return {320, 200, 240, true};
    if (file == "PLEXTRO.MPG") return {320, 200, 260, true};
    if (file.starts_with("PLEXPL")) return {340, 191, 72, false};
    if (file.starts_with("PLSUN") || file == "PLNOVA.MPG" || file == "PLSTASIS.MPG" || file == "DBBSHOCK.MPG")
        return {160, 100, 64, false};
    return {128, 80, 24, false};
}

}  // namespace

int demo_clip_frames(const std::string& file) { return look_of(file).frames; }

std::vector<std::pair<std::string, std::string>> demo_clip_names() {
    std::vector<std::pair<std::string, std::string>> names;
    for (int s = 0; s < 14; ++s)
        for (const auto& [action, variants] : ACTIONS) {
            int count = s == 13 && variants ? variants : 0;
            if (!count) names.emplace_back(SETS[s], std::string(SETS[s]) + action + ".MPG");
            for (int v = 1; v <= count; ++v)
                names.emplace_back(SETS[s], std::string(SETS[s]) + action + char('0' + v) + ".MPG");
        }
    return names;
}

std::vector<uint8_t> demo_clip(const std::string& set, const std::string& file) {
    static const Lettering letters;
    const ClipLook look = look_of(file);
    const int w = look.width, h = look.height;
    // Built for every clip, but only clips with own_palette draw with palette indices chosen for
    // it. The others use index 0x3F for ink and 0x10..0x1E for the background.
    std::vector<uint8_t> palette(768);
    // Cinematics bring their own 6-bit palette: a dusk of blues and reds, white last.
    for (int i = 0; i < 256; ++i) {
        palette[size_t(3 * i)] = static_cast<uint8_t>(std::min(63, i / 3));
        palette[size_t(3 * i + 1)] = static_cast<uint8_t>(std::min(63, (i * i) / 1024));
        palette[size_t(3 * i + 2)] = static_cast<uint8_t>(std::min(63, 20 + i / 6));
    }
    palette[765] = palette[766] = palette[767] = 63;
    const uint8_t ink = look.own_palette ? 255 : 0x3F;
    // Drops the four-character ".MPG", so VSCFL.MPG is lettered "VSCFL".
    const std::string name = file.substr(0, file.size() - 4);
    (void)set;
    Pixels background(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            background[size_t(y * w + x)] =
                static_cast<uint8_t>(look.own_palette ? 16 + y * 160 / h + (x / 40) % 2 * 8 : 0x10 + (y * 15 / h));
    std::vector<Pixels> frames;
    for (int f = 0; f < look.frames; ++f) {
        Pixels p = background;
        // A ball crossing the frame, so motion shows beside the numbers.
        const int bx = (f * 5) % (w + 24) - 12, by = h / 2 + int(std::lround(std::sin(f * 0.2) * h / 5));
        for (int y = -8; y <= 8; ++y)
            for (int x = -8; x <= 8; ++x)
                if (x * x + y * y <= 64 && bx + x >= 0 && bx + x < w && by + y >= 0 && by + y < h)
                    p[size_t((by + y) * w + bx + x)] = static_cast<uint8_t>(look.own_palette ? 200 : 0x2F);
        letters.draw(p, w, h, 4, 4, name, ink);
        // The frame number is shown from 1, at the bottom left.
        letters.draw(p, w, h, 4, h - letters.height() - 4, std::to_string(f + 1), ink);
        frames.push_back(std::move(p));
    }
    return mpg_stream(look.width, look.height, palette, frames);
}

namespace {

// Four tracks of music; the third is short, so a track change comes soon.
const struct {
    const char* file;
    double seconds;
} DEMO_MUSIC[4] = {{"TRACK02.WAV", 40}, {"TRACK03.FLAC", 25}, {"TRACK04.WAV", 15}, {"TRACK05.FLAC", 30}};

}  // namespace

// Tracks are synthesized as n = 2..5, matching their disc numbers, so each has its own key and
// tempo. Only the first audio track has a pregap: 150 frames, which is 2 s.
DemoAudio demo_disc_audio() {
    DemoAudio audio;
    for (int i = 0; i < 4; ++i) {
        audio.tracks.push_back(demo_music(i + 2, DEMO_MUSIC[i].seconds));
        audio.pregaps.push_back(i == 0 ? 150 : 0);
    }
    return audio;
}

void write_demo_disc(const std::filesystem::path& game_folder) {
    const auto cd = game_folder / "CD";
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& [set, file] : demo_clip_names())
        files.emplace_back("ANIMS/" + set + "/" + file, demo_clip(set, file));
    write_iso(cd / "KELVA.ISO", files);
    const DemoAudio audio = demo_disc_audio();
    // The data track comes first and has no pregap, so the audio files become tracks 2 to 5.
    std::vector<DiscTrackFile> tracks = {{"KELVA.ISO", false, 0}};
    for (int i = 0; i < 4; ++i) {
        write_audio_track(cd / DEMO_MUSIC[i].file, audio.tracks[size_t(i)],
                          std::string(DEMO_MUSIC[i].file).ends_with(".FLAC"));
        tracks.push_back({DEMO_MUSIC[i].file, true, audio.pregaps[size_t(i)]});
    }
    std::string sheet = cue_sheet(tracks);
    write_file(cd / "KELVA.CUE", std::vector<uint8_t>(sheet.begin(), sheet.end()));
    // The same disc as a player who owns it rips it: one BIN of raw sectors.
    std::ifstream iso(cd / "KELVA.ISO", std::ios::binary);
    const std::vector<uint8_t> iso_bytes((std::istreambuf_iterator<char>(iso)), {});
    // The default RawDisc means one BIN, MODE1 sectors, little-endian audio and pregaps written as
    // silence behind INDEX 00.
    sheet = write_raw_disc(cd, "KELVA", iso_bytes, audio.tracks, audio.pregaps, RawDisc{});
    write_file(cd / "KELVA-BIN.CUE", std::vector<uint8_t>(sheet.begin(), sheet.end()));
}

}  // namespace testdata
