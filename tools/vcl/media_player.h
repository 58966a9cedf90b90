// The media player of the class library over the multimedia (MCI) layer, on
// Qt Multimedia: open, play, stop, pause, length and position in
// milliseconds, and a notification when a play reaches the end.
//
// With no audio output (a machine without sound, the offscreen tests) the
// player runs silently on a clock of its own, so the programs behave the
// same: positions advance and the end of a track is notified on time.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QMediaPlayer;
class QAudioOutput;

namespace vcl {

class EMCIDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Length in milliseconds of a RIFF WAVE or MPEG audio (MP3) file image; -1
// when the bytes are neither.
int64_t AudioLengthMs(const std::vector<uint8_t>& bytes);

class TMediaPlayer : public QObject {
public:
    explicit TMediaPlayer(QObject* parent = nullptr);
    ~TMediaPlayer() override;

    std::filesystem::path FileName;
    // Runs when a play reaches the end of the track.
    std::function<void()> OnNotify;

    // Opens FileName at position 0; throws EMCIDeviceError when the file is
    // missing or (on the silent clock) not a sound file it can time.
    void Open();
    // Plays from the position; a track at its end is rewound first.
    void Play();
    void Stop();
    void Pause();
    int64_t Length() const;
    int64_t Position() const;
    bool Playing() const;

    // Tests run every player silently, whatever the machine has, on a clock
    // that moves only when they advance it: a track ends when the test says
    // its time has passed, however busy the machine is.
    static void ForceSilent(bool silent);
    static void AdvanceSilentClock(int64_t ms);

private:
    bool Silent() const { return !player_; }
    int64_t Elapsed() const;
    void ReachEnd();
    void Ended();

    // Qt back end (an audio output exists).
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
    // Silent clock.
    int64_t length_ = 0;
    int64_t start_position_ = 0;
    QElapsedTimer clock_;
    int64_t started_at_ = 0;  // on the tests' clock
    QTimer end_timer_;
    bool opened_ = false;
    bool playing_ = false;
    bool at_end_ = false;
};

}  // namespace vcl
