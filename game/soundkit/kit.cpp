// The kit's state, its drivers, samples, sequences and the mixer. Everything
// the mixer reads lies behind one lock: the host's audio thread only mixes
// under it, the game's calls change it under it. Without a host output the
// kit is silent and its time follows the PC's clock, so samples and
// sequences end when they would have been heard to end.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ail.h"
#include "pc/audio.h"
#include "pc/cd_drive.h"
#include "pc/clib.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "sample_formats.h"
#include "sequencer.h"
#include "synth.h"

using namespace soundkit;

// Carries no data: the driver handle given to the game is the address of the kit's `dig` member,
// and `AIL_allocate_sample_handle` compares against it.
struct KitDigDriver {};
// The handle `AIL_install_MDI_INI` hands out is the address of the kit's `mdi` member, and the
// sequence calls compare against it.
struct KitMdiDriver {};

// One slot of the fixed sample pool. `allocated` marks a handed-out slot. `status` is `SMP_FREE`
// only on a free slot, `SMP_DONE` when allocated but silent, and `SMP_PLAYING` while the mixer
// reads it.
struct KitSample {
    bool allocated = false;
    uint32_t status = SMP_FREE;
    int volume = 127;
    int pan = 64;
    std::shared_ptr<const DecodedSound> sound;
    uint64_t position = 0;  // source frames, 32.32 fixed point
    // Source frames advanced per output frame, in 32.32 fixed point. For example, a 22050 Hz sound
    // on a 44100 Hz output gets 2^31, which is half a source frame per output frame.
    uint64_t step = 0;
};

struct KitSequence {
    bool allocated = false;
    Sequencer sequencer;
    // Value of the kit's frame counter when the sequence started; `sequence_interval` counts the
    // sequence's time from it.
    uint64_t start_frame = 0;
};

namespace {

constexpr int kRate = pc::kAudioRate;
constexpr int kBlock = 64;  // frames between two looks at the sequences

struct Kit {
    explicit Kit(uint64_t g) : generation(g) {}

    // Boot generation of the machine this kit was made for; `kit()` replaces the kit once the
    // machine's generation differs.
    const uint64_t generation;
    std::mutex lock;
    bool started = false;
    std::string directory;
    // Indexed by the DIG_ and MDI_ preference numbers; `AIL_set_preference` ignores numbers past
    // the 16 slots.
    std::array<int32_t, 16> preferences{};
    KitDigDriver dig;
    KitMdiDriver mdi;
    bool dig_installed = false;
    bool mdi_installed = false;
    // Handles given to the game are addresses of these elements, so the pools never grow or move.
    std::array<KitSample, AIL_MAX_SAMPLES> samples;
    std::array<KitSequence, AIL_MAX_SEQUENCES> sequences;

    bool output_open = false;  // a host output pulls the mix; else the clock times a silent one
    // Clock time of `AIL_startup`; `catch_up` counts the silent kit's frames from it.
    uint64_t silent_origin_us = 0;
    uint64_t frame = 0;  // frames mixed since start-up
    // Null unless an output was open when the MDI driver was installed; every sequencer call then
    // gets a null sink and sends nothing.
    std::unique_ptr<Synth> synth;
    // Scratch buffers of `kBlock` floats, summed at 16-bit scale before clamping.
    std::vector<float> mix_left, mix_right, synth_left, synth_right;
};

std::unique_ptr<Kit> current_kit;

// The kit's state belongs to the machine it was started on.
Kit& kit() {
    // A new boot discards all earlier state, including drivers, handles and the started flag, and
    // begins with a fresh kit that is not started.
    if (!current_kit || current_kit->generation != pc::boot_generation())
        current_kit = std::make_unique<Kit>(pc::boot_generation());
    return *current_kit;
}

// --- mixing -------------------------------------------------------------

float pan_left(int pan) { return pan <= 64 ? 1.0f : float(127 - pan) / 63.0f; }
// Pan 64 gives full gain on both sides. Moving away from 64 fades only the far side, linearly: pan
// 0 gives left 1 and right 0, and pan 127 gives left 0 and right 1.
float pan_right(int pan) { return pan >= 64 ? 1.0f : float(pan) / 64.0f; }

// Adds up to `frames` frames of one playing sample into the float buffers, interpolating linearly
// between source frames. For example, position 0x2_80000000 reads index 2 with fraction 0.5, which
// is halfway between frames 2 and 3.
void mix_sample(KitSample& s, float* left, float* right, int frames) {
    const DecodedSound& sound = *s.sound;
    const size_t length = sound.frames();
    const int16_t* data = sound.samples.data();
    const float gain = float(s.volume) / 127.0f;
    const float gain_left = gain * pan_left(s.pan), gain_right = gain * pan_right(s.pan);
    const bool stereo = sound.channels == 2;
    for (int i = 0; i < frames; ++i) {
        size_t index = static_cast<size_t>(s.position >> 32);
        // The sample ran out mid-block: the rest of the block gets nothing from it.
        if (index >= length) {
            s.status = SMP_DONE;
            return;
        }
        float fraction = float(s.position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        // The last frame interpolates with itself, so no read goes past the data.
        size_t after = index + 1 < length ? index + 1 : index;
        if (stereo) {
            float l = data[2 * index] + (data[2 * after] - data[2 * index]) * fraction;
            float r = data[2 * index + 1] + (data[2 * after + 1] - data[2 * index + 1]) * fraction;
            left[i] += l * gain_left;
            right[i] += r * gain_right;
        } else {
            float v = data[index] + (data[after] - data[index]) * fraction;
            left[i] += v * gain_left;
            right[i] += v * gain_right;
        }
        s.position += s.step;
    }
    // Marks the sample done as soon as its last frame is consumed, rather than one block later.
    if ((s.position >> 32) >= length) s.status = SMP_DONE;
}

// Converts frames since the sequence started into the sequencer's time units. Multiplying before
// dividing keeps sub-frame precision: `kRate` frames become `kIntervalsPerSecond` intervals.
uint64_t sequence_interval(const KitSequence& q, uint64_t frame) {
    return (frame - q.start_frame) * kIntervalsPerSecond / kRate;
}

// Brings each playing sequence up to `frame`, sending its due events to the synth, or to no sink
// when there is none.
void advance_sequences(Kit& k, uint64_t frame) {
    for (auto& q : k.sequences)
        if (q.allocated && q.sequencer.playing()) q.sequencer.advance(sequence_interval(q, frame), k.synth.get());
}

// Mixes `frames` frames into `out`, or only lets them pass when `out` is null.
void mix(Kit& k, int16_t* out, int frames) {
    // Silent path: each playing sample's position jumps by `step` times `frames` and is marked
    // done past its end, so it ends when it would have been heard to end. Sequences are advanced
    // once, at the new frame.
    if (!out) {
        for (auto& s : k.samples) {
            if (s.status != SMP_PLAYING) continue;
            s.position += s.step * static_cast<uint64_t>(frames);
            if ((s.position >> 32) >= s.sound->frames()) s.status = SMP_DONE;
        }
        pc::cd_input_skip(frames);
        k.frame += static_cast<uint64_t>(frames);
        advance_sequences(k, k.frame);
        return;
    }
    // After the first call the resizes do nothing; the last block of a call may use fewer than
    // `kBlock` frames.
    k.mix_left.resize(kBlock);
    k.mix_right.resize(kBlock);
    k.synth_left.resize(kBlock);
    k.synth_right.resize(kBlock);
    for (int done = 0; done < frames;) {
        int n = std::min(kBlock, frames - done);
        // Sequences move only at block starts, so MIDI events land on `kBlock`-frame boundaries.
        advance_sequences(k, k.frame);
        std::fill(k.mix_left.begin(), k.mix_left.end(), 0.0f);
        std::fill(k.mix_right.begin(), k.mix_right.end(), 0.0f);
        for (auto& s : k.samples)
            if (s.status == SMP_PLAYING) mix_sample(s, k.mix_left.data(), k.mix_right.data(), n);
        // CD input is summed into the same buffers as the samples.
        pc::cd_input_mix(k.mix_left.data(), k.mix_right.data(), n);
        if (k.synth) {
            // Synth output is scaled by 32767 to the 16-bit scale the other sources are summed at.
            k.synth->render(k.synth_left.data(), k.synth_right.data(), n);
            for (int i = 0; i < n; ++i) {
                k.mix_left[size_t(i)] += k.synth_left[size_t(i)] * 32767.0f;
                k.mix_right[size_t(i)] += k.synth_right[size_t(i)] * 32767.0f;
            }
        }
        // The sum of all sources is clamped, so loud mixes saturate instead of wrapping, and is
        // written as interleaved left/right pairs.
        for (int i = 0; i < n; ++i) {
            out[2 * (done + i)] = static_cast<int16_t>(std::clamp(k.mix_left[size_t(i)], -32768.0f, 32767.0f));
            out[2 * (done + i) + 1] = static_cast<int16_t>(std::clamp(k.mix_right[size_t(i)], -32768.0f, 32767.0f));
        }
        done += n;
        // The next block's `advance_sequences` call sees the frame after this block.
        k.frame += static_cast<uint64_t>(n);
    }
}

// Brings a silent kit up to the clock. Called under the lock by every call
// that looks at or changes what plays.
void catch_up(Kit& k) {
    // Once a host output is open, the host's pulls set the pace instead of the clock.
    if (!k.started || k.output_open) return;
    uint64_t now = pc::now_us();
    // A clock reading before the origin leaves the kit where it is.
    if (now < k.silent_origin_us) return;
    // Frames the clock says should have passed; for example, half a second after start-up this is
    // `kRate / 2`.
    uint64_t target = (now - k.silent_origin_us) * kRate / 1'000'000;
    // Each call moves at most INT32_MAX frames.
    if (target > k.frame) mix(k, nullptr, static_cast<int>(std::min<uint64_t>(target - k.frame, INT32_MAX)));
}

// The lock, with the silent kit brought up to the clock.
struct Locked {
    // `k` is declared before `guard` and so is initialised first: `kit()` runs before the lock is
    // taken, and the catch-up runs once it is held.
    Kit& k;
    std::lock_guard<std::mutex> guard;
    Locked() : k(kit()), guard(k.lock) { catch_up(k); }
};

// Opens the host output once. The callback runs on the host's audio thread, takes the kit's lock
// and mixes straight into the host's buffer. If opening fails, `output_open` stays false and the
// kit keeps following the clock silently. The callback holds a raw kit pointer, which is why
// `AIL_shutdown` closes the output before dropping the kit.
void open_output(Kit& k) {
    if (k.output_open) return;
    Kit* self = &k;
    k.output_open = pc::audio_open([self](int16_t* frames, int count) {
        std::lock_guard<std::mutex> guard(self->lock);
        mix(*self, frames, count);
    });
}

// --- memory and files ---------------------------------------------------

// The bytes an image at `address` may use: up to the end of its C heap block,
// or of the memory region it lies in.
uint32_t image_extent(uint32_t address) {
    auto& m = pc::machine();
    // Finds the first block starting above `address`; stepping back gives the block starting at or
    // below it.
    auto it = m.heap_blocks.upper_bound(address);
    if (it != m.heap_blocks.begin()) {
        --it;
        // Unsigned difference: true only inside the block. For a block at 0x1000 of size 0x200 and
        // an address of 0x1080, the result is 0x180.
        if (address - it->first < it->second) return it->first + it->second - address;
    }
    // Extended memory runs to the end of the machine's memory.
    if (address >= pc::kExtendedBase && address < m.memory.size()) return m.memory.size() - address;
    // Below the video window, the image may run up to the window; address 0 is excluded.
    if (address != 0 && address < pc::kVideoWindow) return pc::kVideoWindow - address;
    // Zero means no usable bytes; callers treat it as a failed image.
    return 0;
}

std::string driver_path(const Kit& k, const char* file) {
    // With no directory set, the bare file name is used; otherwise the two are joined with a DOS
    // backslash.
    return k.directory.empty() ? file : k.directory + "\\" + file;
}

// Reads a whole file of the game directory; false when it cannot be read.
bool read_dos_file(const std::string& path, std::vector<uint8_t>& bytes) {
    pc::DosResult open = pc::dos_open(path.c_str(), pc::kDosRead);
    if (!open.ok) return false;
    uint16_t handle = static_cast<uint16_t>(open.value);
    // The size comes from seeking to the end, then the file is rewound before reading.
    pc::DosResult end = pc::dos_seek(handle, 0, pc::kDosSeekEnd);
    bool ok = end.ok && pc::dos_seek(handle, 0, pc::kDosSeekSet).ok;
    if (ok) {
        bytes.resize(end.value);
        pc::DosResult read = pc::dos_read(handle, bytes.data(), end.value);
        // A short read counts as failure; `bytes` may still have been resized.
        ok = read.ok && read.value == end.value;
    }
    // Reached on every path after a successful open, so the handle is closed.
    pc::dos_close(handle);
    return ok;
}

// A settings file installs its driver when it names one: a line DRIVER=<name>.
int32_t install_from_ini(const Kit& k, const char* file) {
    std::vector<uint8_t> bytes;
    // An unreadable file gives `AIL_NO_INI_FILE`; a readable one with no driver line gives
    // `AIL_INIT_FAILURE`.
    if (!read_dos_file(driver_path(k, file), bytes)) return AIL_NO_INI_FILE;
    std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // The driver's name is not used; any non-empty name succeeds at the first such line.
        if (line.size() > 7 && line.compare(0, 7, "DRIVER=") == 0) return AIL_INIT_SUCCESS;
        start = end + 1;
    }
    return AIL_INIT_FAILURE;
}

KitSample* sample_of(Kit& k, HSAMPLE h) {
    // A handle counts only if it is the address of an allocated slot of this kit; stale or foreign
    // handles give null, and the callers then do nothing.
    for (auto& s : k.samples)
        if (&s == h && s.allocated) return &s;
    return nullptr;
}

KitSequence* sequence_of(Kit& k, HSEQUENCE h) {
    for (auto& q : k.sequences)
        if (&q == h && q.allocated) return &q;
    return nullptr;
}

}  // namespace

// --- start-up and drivers ------------------------------------------------

void AIL_startup() {
    Kit& k = kit();
    std::lock_guard<std::mutex> guard(k.lock);
    // A second start-up changes nothing, including the clock origin.
    if (k.started) return;
    k.started = true;
    // The silent clock starts here at frame 0.
    k.silent_origin_us = pc::now_us();
    k.frame = 0;
    // `DIG_DEFAULT_VOLUME` is read by `AIL_init_sample` and `MDI_DEFAULT_VOLUME` by
    // `AIL_init_sequence`.
    k.preferences[DIG_OUTPUT_RATE] = kRate;
    k.preferences[DIG_DEFAULT_VOLUME] = 100;
    k.preferences[DIG_USE_STEREO] = 1;
    k.preferences[DIG_USE_16_BITS] = 1;
    k.preferences[MDI_DEFAULT_VOLUME] = 100;
}

void AIL_shutdown() {
    // Without a booted machine it returns before touching the kit.
    if (!pc::booted()) return;
    {
        Locked l;
        // Stopping sends note-offs for held notes to the synth; unused sequencers hold none.
        for (auto& q : l.k.sequences) q.sequencer.stop(l.k.synth.get());
    }
    // The output is closed outside the lock: closing waits for a running mix.
    pc::audio_close();
    AIL_release_all_timers();
    // Dropped only after the output is closed, so the mixing callback no longer holds its pointer.
    current_kit.reset();
}

void AIL_set_driver_directory(const char* directory) {
    Kit& k = kit();
    std::lock_guard<std::mutex> guard(k.lock);
    k.directory = directory ? directory : "";
}

int32_t AIL_set_preference(uint32_t number, int32_t value) {
    Kit& k = kit();
    std::lock_guard<std::mutex> guard(k.lock);
    // An out-of-range number returns 0 and changes nothing; otherwise the previous value is
    // returned.
    if (number >= k.preferences.size()) return 0;
    int32_t previous = k.preferences[number];
    k.preferences[number] = value;
    return previous;
}

int32_t AIL_install_DIG_INI(HDIGDRIVER* driver) {
    Kit& k = kit();
    // Cleared first, so a failed install leaves the caller with null.
    if (driver) *driver = nullptr;
    int32_t result = install_from_ini(k, "DIG.INI");
    if (result != AIL_INIT_SUCCESS) return result;
    std::lock_guard<std::mutex> guard(k.lock);
    // The driver counts as installed even if no output opened; samples then run silently against
    // the clock.
    open_output(k);
    k.dig_installed = true;
    if (driver) *driver = &k.dig;
    return result;
}

int32_t AIL_install_MDI_INI(HMDIDRIVER* driver) {
    Kit& k = kit();
    if (driver) *driver = nullptr;
    int32_t result = install_from_ini(k, "MDI.INI");
    if (result != AIL_INIT_SUCCESS) return result;
    {
        std::lock_guard<std::mutex> guard(k.lock);
        open_output(k);
    }
    // The sound font takes a while to load: not under the lock the output mixes behind.
    std::unique_ptr<Synth> synth = k.output_open && !k.synth ? Synth::open(kRate) : nullptr;
    std::lock_guard<std::mutex> guard(k.lock);
    // An existing synth is kept; a new one is only stored when one was made.
    if (synth) k.synth = std::move(synth);
    k.mdi_installed = true;
    if (driver) *driver = &k.mdi;
    return result;
}

// --- samples --------------------------------------------------------------

HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver) {
    Locked l;
    // Only this kit's installed digital driver gets handles.
    if (driver != &l.k.dig || !l.k.dig_installed) return nullptr;
    for (auto& s : l.k.samples) {
        if (s.allocated) continue;
        s = KitSample{};
        s.allocated = true;
        // `SMP_DONE`, not `SMP_FREE`, is how status tells an allocated slot from a free one.
        s.status = SMP_DONE;
        return &s;
    }
    // Null when all `AIL_MAX_SAMPLES` slots are taken.
    return nullptr;
}

void AIL_release_sample_handle(HSAMPLE sample) {
    Locked l;
    // Resetting clears `allocated` and sets status back to `SMP_FREE`.
    if (KitSample* s = sample_of(l.k, sample)) *s = KitSample{};
}

void AIL_init_sample(HSAMPLE sample) {
    Locked l;
    if (KitSample* s = sample_of(l.k, sample)) {
        s->status = SMP_DONE;
        s->sound.reset();
        // The preference may hold any value; it is clamped to 0..127 here.
        s->volume = std::clamp(l.k.preferences[DIG_DEFAULT_VOLUME], 0, 127);
        s->pan = 64;
        s->position = 0;
    }
}

// The third argument is ignored.
int32_t AIL_set_sample_file(HSAMPLE sample, uint32_t image, int32_t) {
    // Decoded before taking the lock: the mixer need not wait for it.
    auto sound = std::make_shared<DecodedSound>();
    // `image` is a guest address. `extent` bounds the decoder to the bytes the image may use, and
    // 0 makes the decode fail.
    uint32_t extent = pc::booted() ? image_extent(image) : 0;
    bool ok = extent > 0 && decode_sample_image(pc::lin(image, extent), extent, *sound);
    Locked l;
    KitSample* s = sample_of(l.k, sample);
    if (!s) return 0;
    // A playing sample stops even when the new image fails to decode.
    s->status = SMP_DONE;
    s->position = 0;
    if (!ok) {
        s->sound.reset();
        return 0;
    }
    // For example, a 11025 Hz sound on a 44100 Hz output gives 2^30, a quarter source frame per
    // output frame.
    s->step = (static_cast<uint64_t>(sound->rate) << 32) / kRate;
    s->sound = std::move(sound);
    return 1;
}

void AIL_set_sample_volume(HSAMPLE sample, int32_t volume) {
    Locked l;
    if (KitSample* s = sample_of(l.k, sample)) s->volume = std::clamp(volume, 0, 127);
}

void AIL_set_sample_pan(HSAMPLE sample, int32_t pan) {
    Locked l;
    if (KitSample* s = sample_of(l.k, sample)) s->pan = std::clamp(pan, 0, 127);
}

void AIL_start_sample(HSAMPLE sample) {
    Locked l;
    KitSample* s = sample_of(l.k, sample);
    // A sample with no decoded sound cannot start and keeps its status.
    if (!s || !s->sound) return;
    s->position = 0;
    s->status = SMP_PLAYING;
}

void AIL_end_sample(HSAMPLE sample) {
    Locked l;
    if (KitSample* s = sample_of(l.k, sample)) s->status = SMP_DONE;
}

uint32_t AIL_sample_status(HSAMPLE sample) {
    Locked l;
    KitSample* s = sample_of(l.k, sample);
    // Unknown handles report `SMP_FREE`, volume 0 and centre pan.
    return s ? s->status : SMP_FREE;
}

int32_t AIL_sample_volume(HSAMPLE sample) {
    Locked l;
    KitSample* s = sample_of(l.k, sample);
    return s ? s->volume : 0;
}

int32_t AIL_sample_pan(HSAMPLE sample) {
    Locked l;
    KitSample* s = sample_of(l.k, sample);
    return s ? s->pan : 64;
}

// --- sequences ------------------------------------------------------------

HSEQUENCE AIL_allocate_sequence_handle(HMDIDRIVER driver) {
    Locked l;
    // Only this kit's installed MIDI driver gets handles; the result is null when the pool is
    // full.
    if (driver != &l.k.mdi || !l.k.mdi_installed) return nullptr;
    for (auto& q : l.k.sequences) {
        if (q.allocated) continue;
        q.sequencer = Sequencer{};
        q.allocated = true;
        return &q;
    }
    return nullptr;
}

void AIL_release_sequence_handle(HSEQUENCE sequence) {
    Locked l;
    if (KitSequence* q = sequence_of(l.k, sequence)) {
        // Stopped before being reset, so the synth gets note-offs for held notes.
        q->sequencer.stop(l.k.synth.get());
        q->sequencer = Sequencer{};
        q->allocated = false;
    }
}

// `number` selects a sequence within the XMIDI image.
int32_t AIL_init_sequence(HSEQUENCE sequence, uint32_t image, int32_t number) {
    auto parsed = std::make_shared<XmidiSequence>();
    uint32_t extent = pc::booted() ? image_extent(image) : 0;
    XmidiResult result = extent ? parse_xmidi(pc::lin(image, extent), extent, number, *parsed) : XmidiResult::Malformed;
    Locked l;
    KitSequence* q = sequence_of(l.k, sequence);
    if (!q) return 0;
    q->sequencer.stop(l.k.synth.get());
    // A failed parse loads nothing, so a later `AIL_start_sequence` plays nothing.
    q->sequencer.load(result == XmidiResult::Ok ? std::move(parsed) : nullptr);
    // Each init resets the sequence's volume to the MDI default preference.
    q->sequencer.set_volume(l.k.preferences[MDI_DEFAULT_VOLUME], l.k.synth.get());
    // Returns 1 on success, -1 when the image has no such sequence, and 0 otherwise.
    switch (result) {
    case XmidiResult::Ok: return 1;
    case XmidiResult::NoSuchSequence: return -1;
    default: return 0;
    }
}

void AIL_start_sequence(HSEQUENCE sequence) {
    Locked l;
    KitSequence* q = sequence_of(l.k, sequence);
    if (!q) return;
    // Taken after the lock's catch-up, so the sequence's time counts from the current frame.
    q->start_frame = l.k.frame;
    q->sequencer.start(l.k.synth.get());
}

void AIL_end_sequence(HSEQUENCE sequence) {
    Locked l;
    if (KitSequence* q = sequence_of(l.k, sequence)) q->sequencer.stop(l.k.synth.get());
}

uint32_t AIL_sequence_status(HSEQUENCE sequence) {
    Locked l;
    KitSequence* q = sequence_of(l.k, sequence);
    if (!q) return SEQ_FREE;
    // A sequence that was never loaded or never started reports `SEQ_DONE`.
    return q->sequencer.playing() ? SEQ_PLAYING : SEQ_DONE;
}

// The third argument is ignored; the new volume is sent at once if the sequence plays.
void AIL_set_sequence_volume(HSEQUENCE sequence, int32_t volume, int32_t) {
    Locked l;
    if (KitSequence* q = sequence_of(l.k, sequence)) q->sequencer.set_volume(volume, l.k.synth.get());
}

int32_t AIL_active_sequence_count(HMDIDRIVER driver) {
    Locked l;
    if (driver != &l.k.mdi) return 0;
    int32_t count = 0;
    // Counts playing sequences whether or not the driver was installed.
    for (auto& q : l.k.sequences) count += q.allocated && q.sequencer.playing();
    return count;
}

// --- the whole-file loader --------------------------------------------------

uint32_t AIL_file_read(const char* path) {
    // Returns the guest address of a new C-heap block holding the whole file, or 0 on any failure.
    std::vector<uint8_t> bytes;
    if (!path || !read_dos_file(path, bytes)) return 0;
    uint32_t size = static_cast<uint32_t>(bytes.size());
    // At least one byte is asked for, so an empty file still gets a non-zero block.
    uint32_t block = pc::malloc(std::max<uint32_t>(size, 1));
    if (!block) return 0;
    if (size) std::memcpy(pc::lin(block, size), bytes.data(), size);
    return block;
}

void AIL_mem_free_lock(uint32_t block) {
    // Block 0 is ignored, matching the 0 that `AIL_file_read` returns on failure.
    if (block) pc::free(block);
}
