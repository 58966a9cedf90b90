/*
 * Times and plays sound files. With an audio output it drives a Qt media player; without one it
 * runs silently, timing the track from the file's bytes (RIFF WAVE or MPEG audio frames). A silent
 * track is ended by a single-shot timer, or under ForceSilent by a test clock shared by all
 * players. Each constructed player registers in a set so AdvanceSilentClock can deliver ends in
 * time order. Open must succeed before Play, and ends from either back end go through Ended, which
 * sets at_end_ and calls OnNotify.
 */
#include "vcl/media_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <set>

#include "vcl/files.h"

namespace vcl {
namespace {

bool force_silent = false;
// The tests' clock and the players that may be playing on it.
int64_t test_clock = 0;
std::set<TMediaPlayer*> players;

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    // Reads a little-endian 32-bit value. The top byte is cast first so the shift by 24 is done
    // unsigned.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

int64_t wave_length(const std::vector<uint8_t>& b) {
    uint32_t byte_rate = 0;
    // Chunks are walked from offset 12, just past the RIFF header. A "fmt " chunk gives the byte
    // rate at chunk offset 16, and the first "data" chunk decides the length.
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = le32(b, at + 4);
        if (std::equal(b.begin() + at, b.begin() + at + 4, "fmt ") && size >= 16 && at + 20 <= b.size())
            byte_rate = le32(b, at + 16);
        if (std::equal(b.begin() + at, b.begin() + at + 4, "data")) {
            if (byte_rate == 0) return -1;
            // A data size that claims more than the bytes present is clipped to what is there.
            // Example: 88200 data bytes at a byte rate of 176400 gives 500 ms.
            uint64_t data = std::min<uint64_t>(size, b.size() - at - 8);
            return static_cast<int64_t>(data * 1000 / byte_rate);
        }
        // Chunk bodies are padded to even length. A chunk of size 5 advances the walk by 8 + 5 + 1
        // = 14 bytes.
        at += 8 + static_cast<uint64_t>(size) + (size & 1);
    }
    return -1;
}

// Sums the frames of an MPEG audio stream, behind an ID3v2 tag if any, up to
// the first byte that is not a frame header (an ID3v1 tag, the end).
int64_t mpeg_length(const std::vector<uint8_t>& b) {
    static const int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    size_t at = 0;
    if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
        at = 10 + (static_cast<size_t>(b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
    double seconds = 0;
    int frames = 0;
    while (at + 4 <= b.size()) {
        uint32_t h = static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
        int version = (h >> 19) & 3;  // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
        int layer = (h >> 17) & 3;    // 1 III, 2 II, 3 I
        int bitrate_index = (h >> 12) & 15, rate_index = (h >> 10) & 3, padding = (h >> 9) & 1;
        // The first word that fails the sync or field checks ends the walk. This covers a trailing
        // tag, garbage, or the end of the data.
        if ((h >> 21) != 0x7FF || version == 1 || layer == 0 || bitrate_index == 0 || bitrate_index == 15 ||
            rate_index == 3)
            break;
        bool mpeg1 = version == 3;
        int rate = kRates[mpeg1 ? 0 : version == 2 ? 1 : 2][rate_index];
        int bitrate = 1000 * kBitrates[mpeg1 ? 0 : 1][3 - layer][bitrate_index];
        int samples = layer == 3 ? 384 : (layer == 1 && !mpeg1) ? 576 : 1152;
        size_t size = layer == 3 ? static_cast<size_t>((12 * bitrate / rate + padding) * 4)
                                 : static_cast<size_t>(samples / 8 * bitrate / rate + padding);
        // A frame too small to hold its own header stops the walk rather than risk looping in
        // place.
        if (size < 4) break;
        seconds += static_cast<double>(samples) / rate;
        ++frames;
        at += size;
    }
    // A stream with no valid frame is reported as -1, meaning not a sound file.
    return frames ? static_cast<int64_t>(seconds * 1000) : -1;
}

bool audio_output_exists() {
    // Asked once: the query starts the multimedia back end, which must be the
    // ffmpeg one unless the user chose another.
    static const bool exists = [] {
        // The user's choice of back end is respected. The variable must be set before this first
        // multimedia query, which is why the result is computed only once.
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return !QMediaDevices::audioOutputs().isEmpty();
    }();
    return exists;
}

}  // namespace

int64_t AudioLengthMs(const std::vector<uint8_t>& bytes) {
    if (bytes.size() >= 12 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF") &&
        std::equal(bytes.begin() + 8, bytes.begin() + 12, "WAVE"))
        return wave_length(bytes);
    return mpeg_length(bytes);
}

void TMediaPlayer::ForceSilent(bool silent) {
    force_silent = silent;
}

void TMediaPlayer::AdvanceSilentClock(int64_t ms) {
    // The clock moves to each player's end moment in turn rather than straight to the target. An
    // OnNotify that restarts a player then starts from the moment the track ended.
    const int64_t until = test_clock + ms;
    // Ends come in the order of their moments; a player that ends may start
    // again (a loop) and end once more within the same advance.
    for (;;) {
        TMediaPlayer* first = nullptr;
        int64_t first_end = until;
        for (TMediaPlayer* p : players) {
            if (!p->playing_) continue;
            // At least a millisecond a play, so that a track of nothing in a loop cannot hold the clock.
            int64_t end = p->started_at_ + std::max<int64_t>(1, p->length_ - p->start_position_);
            // Any end at or before the target qualifies, and the earliest one wins. ReachEnd
            // clears playing_, so a player that is not restarted drops out of the next pass.
            if (end <= first_end) first = p, first_end = end;
        }
        if (!first) break;
        test_clock = first_end;
        first->ReachEnd();
    }
    test_clock = until;
}

TMediaPlayer::TMediaPlayer(QObject* parent) : QObject(parent) {
    players.insert(this);
    end_timer_.setSingleShot(true);
    // The timer is single-shot, and its timeout is the silent back end's end of track.
    connect(&end_timer_, &QTimer::timeout, this, [this] { ReachEnd(); });
}

TMediaPlayer::~TMediaPlayer() {
    // Removal keeps AdvanceSilentClock from reaching a destroyed player.
    players.erase(this);
}

void TMediaPlayer::ReachEnd() {
    // The position is pinned at the track length, so a later Play sees start_position_ >= length_
    // and starts again from 0.
    start_position_ = length_;
    playing_ = false;
    Ended();
}

int64_t TMediaPlayer::Elapsed() const {
    // Under ForceSilent the elapsed time is read from the test clock, since started_at_ was taken
    // from it. Otherwise it comes from the wall-clock timer started by Play.
    return force_silent ? test_clock - started_at_ : clock_.elapsed();
}

void TMediaPlayer::Open() {
    if (!FileExists(FileName)) throw EMCIDeviceError("cannot open " + FileName.string() + ": no such file");
    end_timer_.stop();
    playing_ = false;
    at_end_ = false;
    start_position_ = 0;
    opened_ = false;
    // The Qt player and its output are created once and reused by later Opens. Its existence is
    // what Silent() tests.
    if (!force_silent && audio_output_exists()) {
        if (!player_) {
            output_ = std::make_unique<QAudioOutput>();
            player_ = std::make_unique<QMediaPlayer>();
            player_->setAudioOutput(output_.get());
            connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
                // Only end of media is forwarded; other status changes are ignored.
                if (s == QMediaPlayer::EndOfMedia) Ended();
            });
            // The device may fail while playing; the programs go on in silence.
            connect(player_.get(), &QMediaPlayer::errorOccurred, this,
                    [](QMediaPlayer::Error, const QString& text) {
                        std::fprintf(stderr, "media player: %s\n", text.toLocal8Bit().constData());
                    });
        }
        player_->setSource(QUrl::fromLocalFile(QString::fromStdString(FileName.string())));
    } else {
        std::vector<uint8_t> bytes;
        try {
            bytes = ReadFileBytes(FileName);
        } catch (const EInOutError& e) {
            // A read failure is reported as a device error, the one exception type Open documents.
            throw EMCIDeviceError(e.what());
        }
        length_ = AudioLengthMs(bytes);
        if (length_ < 0) throw EMCIDeviceError("cannot open " + FileName.string() + ": not a sound file");
    }
    opened_ = true;
}

void TMediaPlayer::Play() {
    if (!opened_) throw EMCIDeviceError("the media player is not open");
    bool rewind = at_end_;
    at_end_ = false;
    if (!Silent()) {
        if (rewind) player_->setPosition(0);
        player_->play();
        return;
    }
    // Playing after a Stop resumes from the stored position. A track left at its end, or with a
    // stored position past the length, starts again from 0.
    if (rewind || start_position_ >= length_) start_position_ = 0;
    playing_ = true;
    if (force_silent) {
        // On the test clock no timer runs, and the end comes only from AdvanceSilentClock.
        started_at_ = test_clock;
        return;
    }
    clock_.start();
    // The timer interval is an int, so the remaining time is capped at 2^30 ms.
    end_timer_.start(static_cast<int>(std::min<int64_t>(length_ - start_position_, 1 << 30)));
}

void TMediaPlayer::Stop() {
    if (!Silent()) {
        if (player_) player_->pause();
        return;
    }
    // The position must be read while playing_ is still true; otherwise Position would return the
    // old start and lose the time played.
    start_position_ = Position();
    playing_ = false;
    end_timer_.stop();
}

void TMediaPlayer::Pause() {
    // Pausing is the same as stopping: both keep the position, and Play resumes from it.
    Stop();
}

int64_t TMediaPlayer::Length() const {
    return Silent() ? length_ : player_->duration();
}

int64_t TMediaPlayer::Position() const {
    if (at_end_) return Length();
    if (!Silent()) return player_->position();
    if (!playing_) return start_position_;
    // The position never runs past the length, even while the end is still pending on the timer or
    // the test clock.
    return std::min<int64_t>(length_, start_position_ + Elapsed());
}

bool TMediaPlayer::Playing() const {
    if (!Silent()) return player_->playbackState() == QMediaPlayer::PlayingState;
    return playing_;
}

void TMediaPlayer::Ended() {
    at_end_ = true;
    // at_end_ is set before OnNotify runs, so the handler sees Position() equal to Length(), and a
    // Play from inside it rewinds.
    if (OnNotify) OnNotify();
}

}  // namespace vcl
