/*
 * The headless host runs the game on a virtual clock: wait_until moves now_ to the earlier of the
 * game's deadline and the next event's time, and poll then applies, in order, every event whose
 * tick the clock has reached, advancing next_ past it. The events come from the environment as one
 * tick-ordered list, and add_event keeps that order for the events not yet applied. When the clock
 * reaches the tick budget, the host asks the game to quit, and the next wait throws HostStop. When
 * a dump file is open, sound is pulled from the source as the clock passes and written as a WAV
 * file, whose header gets its true size on close.
 */
#include "headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../input.h"
#include "../keyboard.h"
#include "../pump.h"

namespace pc {

namespace {

// A tick count of the environment: digits only, small enough that its time
// in microseconds cannot overflow (a million ticks is six hours of play).
constexpr uint64_t kMaxTicks = 1'000'000'000'000ull;

// Only decimal digits are accepted, and at most 13 of them, so stoull can neither throw nor
// overflow; "" and "12a" fail before parsing, and "1000000000001" parses but is above kMaxTicks.
bool tick_number(const std::string& text, uint64_t& out) {
    if (text.empty() || text.size() > 13 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoull(text);
    return out <= kMaxTicks;
}

}  // namespace

HeadlessHost::HeadlessHost(HeadlessOptions options)
    : events_(std::move(options.events)), audio_dump_(std::move(options.audio_dump)) {
    // A budget of 0 leaves end_ at kNever; 100 ticks end the run at 2,184,500 us.
    if (options.tick_budget) end_ = options.tick_budget * kTickMicroseconds;
}

// Closing rewrites the header with the size actually written; without it the file keeps a data
// size of 0.
HeadlessHost::~HeadlessHost() { close_audio(); }

namespace {

// The low `bytes` bytes of value, least significant first, as RIFF wants them.
void put_le(std::FILE* file, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

// A RIFF WAVE header for 16-bit stereo at the output rate.
void write_wav_header(std::FILE* file, uint32_t data_bytes) {
    std::fputs("RIFF", file);
    // The RIFF size counts the 36 header bytes after this field plus the data.
    put_le(file, 36 + data_bytes, 4);
    std::fputs("WAVEfmt ", file);
    put_le(file, 16, 4);
    put_le(file, 1, 2);  // PCM
    put_le(file, 2, 2);
    put_le(file, kAudioRate, 4);
    // Byte rate and block align are 4 bytes a frame: two 16-bit samples.
    put_le(file, kAudioRate * 4, 4);
    put_le(file, 4, 2);
    put_le(file, 16, 2);
    std::fputs("data", file);
    put_le(file, data_bytes, 4);
}

// Rounds down, so pull_audio's target grows by whole frames as the clock moves.
uint64_t frames_at(uint64_t microseconds) { return microseconds * kAudioRate / 1'000'000; }

}  // namespace

bool HeadlessHost::open_audio(AudioSource source) {
    // Any dump already open is finished first, so a second open starts a new file.
    close_audio();
    if (audio_dump_.empty()) return false;
    audio_file_ = std::fopen(audio_dump_.c_str(), "wb");
    if (!audio_file_) {
        std::fprintf(stderr, "drune: the audio dump %s cannot be written\n", audio_dump_.c_str());
        return false;
    }
    // A placeholder header with 0 data bytes, patched by close_audio.
    write_wav_header(audio_file_, 0);
    audio_source_ = std::move(source);
    // The frames the clock had passed before this open, so pull_audio counts only the frames
    // since.
    audio_start_ = frames_at(now_);
    audio_frames_ = 0;
    return true;
}

void HeadlessHost::close_audio() {
    if (!audio_file_) return;
    // The frames up to the current clock are mixed first, so the header covers them.
    pull_audio();
    // A WAV file holds at most 4 GiB of data; a longer dump keeps its first part.
    uint64_t bytes = std::min<uint64_t>(audio_frames_ * 4, UINT32_MAX - 36);
    // Back to the start, to overwrite the placeholder header.
    std::fseek(audio_file_, 0, SEEK_SET);
    write_wav_header(audio_file_, static_cast<uint32_t>(bytes));
    std::fclose(audio_file_);
    audio_file_ = nullptr;
    audio_source_ = nullptr;
}

void HeadlessHost::pull_audio() {
    if (!audio_file_) return;
    // Mixes in chunks of at most 4096 frames, the buffer's size (two samples a frame); a clock
    // that has not moved a whole frame mixes nothing.
    uint64_t target = frames_at(now_) - audio_start_;
    int16_t buffer[2 * 4096];
    while (audio_frames_ < target) {
        int count = static_cast<int>(std::min<uint64_t>(target - audio_frames_, 4096));
        audio_source_(buffer, count);
        std::fwrite(buffer, 4, static_cast<size_t>(count), audio_file_);
        audio_frames_ += static_cast<uint64_t>(count);
    }
}

HeadlessOptions HeadlessHost::options_from_environment() {
    HeadlessOptions options;
    // The pictures of DRUNE_CAPTURE and of a script's captures go to one folder.
    const char* dir = std::getenv("DRUNE_CAPTURE_DIR");
    // Relative paths in the script are resolved here; absolute ones are kept as they are.
    const std::filesystem::path capture_dir = dir && *dir ? dir : ".";
    if (const char* path = std::getenv("DRUNE_SCRIPT"); path && *path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw ScriptError(std::string("cannot read the script ") + path);
        std::stringstream text;
        text << in.rdbuf();
        options.events = parse_script(text.str());
        for (ScriptEvent& e : options.events)
            if (e.kind == ScriptEvent::Capture && std::filesystem::path(e.file).is_relative())
                e.file = (capture_dir / e.file).string();
    }
    if (const char* ticks = std::getenv("DRUNE_TICKS"); ticks && *ticks) {
        uint64_t n = 0;
        // A tick count of 0, or one that is not a number, is refused instead of ending the run at
        // once.
        if (!tick_number(ticks, n) || n == 0) throw ScriptError("DRUNE_TICKS takes a number of ticks above 0");
        options.tick_budget = n;
    }
    if (const char* dump = std::getenv("DRUNE_AUDIO_DUMP"); dump && *dump) options.audio_dump = dump;
    if (const char* captures = std::getenv("DRUNE_CAPTURE"); captures && *captures) {
        std::stringstream list(captures);
        for (std::string item; std::getline(list, item, ',');) {
            uint64_t tick = 0;
            // An empty item, as in "100,,200", fails tick_number and throws.
            if (!tick_number(item, tick)) throw ScriptError("DRUNE_CAPTURE takes ticks separated by commas");
            ScriptEvent e;
            e.kind = ScriptEvent::Capture;
            e.tick = tick;
            e.file = (capture_dir / ("capture-" + item + ".png")).string();
            options.events.push_back(e);
        }
        // The capture events are appended after the script's, so the stable sort puts them after
        // the script events of the same tick.
        std::stable_sort(options.events.begin(), options.events.end(),
                         [](const auto& x, const auto& y) { return x.tick < y.tick; });
    }
    // The folders the pictures go to are made now, so that a folder that
    // cannot be made is said once, before the run, not once a picture.
    for (const ScriptEvent& e : options.events) {
        if (e.kind != ScriptEvent::Capture) continue;
        const std::filesystem::path folder = std::filesystem::path(e.file).parent_path();
        std::error_code error;
        // create_directories also returns false when it made nothing, so only a set error code is
        // a failure.
        if (!folder.empty() && !std::filesystem::is_directory(folder, error) &&
            !std::filesystem::create_directories(folder, error) && error)
            throw ScriptError("the folder " + folder.string() + " for the pictures cannot be made: " + error.message());
    }
    return options;
}

void HeadlessHost::add_event(const ScriptEvent& event) {
    // The search starts at next_, so applied events stay in place; an event for a past tick lands
    // at next_ and is applied at the next poll, and one with an equal tick goes after those
    // already there.
    auto pos = std::upper_bound(events_.begin() + static_cast<long>(next_), events_.end(), event,
                                [](const auto& x, const auto& y) { return x.tick < y.tick; });
    events_.insert(pos, event);
}

uint64_t HeadlessHost::next_event_time() const {
    // kNever once every event has been applied.
    return next_ < events_.size() ? events_[next_].tick * kTickMicroseconds : kNever;
}

void HeadlessHost::wait_until(uint64_t deadline) {
    if (now_ >= end_) throw HostStop{};  // the game was asked to end and waits on
    uint64_t target = std::min(deadline, next_event_time());
    if (target == kNever) throw HostStop{};  // nothing can ever happen again
    // The budget ends before the target: the clock stops at end_ and quit is requested, and the
    // wait returns so the game can act on it.
    if (target >= end_) {
        now_ = end_;
        pull_audio();
        request_quit();
        return;
    }
    // max keeps the clock from going back when the deadline is already past.
    now_ = std::max(now_, target);
    pull_audio();
}

void HeadlessHost::poll() {
    while (next_ < events_.size() && events_[next_].tick * kTickMicroseconds <= now_) apply(events_[next_++]);
}

void HeadlessHost::apply(const ScriptEvent& e) {
    switch (e.kind) {
    case ScriptEvent::Key: keyboard_send(e.key, e.down); break;
    case ScriptEvent::Pointer: mouse_move(e.a, e.b); break;
    case ScriptEvent::Button: mouse_button(e.a, e.down); break;
    case ScriptEvent::Joystick:
        joystick_input().present = true;
        // The script keeps readings within 0..65535, so the cast keeps their value.
        joystick_input().x = static_cast<uint16_t>(e.a);
        joystick_input().y = static_cast<uint16_t>(e.b);
        break;
    case ScriptEvent::JoyButton:
        joystick_input().present = true;
        joystick_button(e.a, e.down);
        break;
    // For Mouse events, down carries "present".
    case ScriptEvent::Mouse: mouse_input().present = e.down; break;
    case ScriptEvent::Capture: {
        Picture picture;
        if (!shown_picture(picture) || !write_png(e.file, picture))
            std::fprintf(stderr, "drune: no picture saved as %s\n", e.file.c_str());
        // The listener is called even when no picture was saved, with the picture as shown_picture
        // left it.
        if (capture_listener_) capture_listener_(e, picture);
        break;
    }
    case ScriptEvent::Quit: request_quit(); break;
    }
}

}  // namespace pc
