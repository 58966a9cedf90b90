// The CD-ROM drive: the CD-ROM extension on INT 2Fh (functions 1500h, 1508h
// and 1510h) over a disc image as players rip it: a CUE sheet naming a data
// track (an ISO 9660 image of 2,048-byte sectors, or raw 2,352-byte MODE1 or
// MODE2 sectors) and audio tracks (raw in a BIN, in the data track's file or
// one a track, or sound files of 44,100 Hz 16-bit stereo that libsndfile
// reads). Every form of the same disc gives the same table of contents.
//
// Addresses are those of a disc: sector 0 of track 1 lies at 00:02:00, a frame
// (sector) is 1/75 s or 588 sample frames. Reads take no clock time; the
// audio position follows the PC's clock. Audio is decoded in the main flow,
// by the pump, a little ahead of the clock; the card's CD input only copies
// it into the sound output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pc {

inline constexpr uint8_t kMultiplexInterrupt = 0x2F;
inline constexpr uint16_t kCdDriveLetter = 3;  // D:
inline constexpr uint32_t kCdSectorSize = 2048;
inline constexpr uint32_t kSamplesPerCdFrame = 588;
inline constexpr uint32_t kCdFramesPerSecond = 75;
inline constexpr uint32_t kLeadIn = 150;  // frames before sector 0

// Status words of the device requests.
inline constexpr uint16_t kCdStatusDone = 0x0100;
inline constexpr uint16_t kCdStatusBusy = 0x0200;
inline constexpr uint16_t kCdStatusError = 0x8000;
inline constexpr uint16_t kCdErrorNotReady = 0x02;
inline constexpr uint16_t kCdErrorUnknownCommand = 0x03;
// Bits of the device status (IOCTL input 6).
inline constexpr uint32_t kCdDoorOpen = 0x0001;
inline constexpr uint32_t kCdDoorUnlocked = 0x0002;
inline constexpr uint32_t kCdDataAndAudio = 0x0010;
inline constexpr uint32_t kCdAudioChannelControl = 0x0100;
inline constexpr uint32_t kCdRedBook = 0x0200;
inline constexpr uint32_t kCdAudioPlaying = 0x0400;
inline constexpr uint32_t kCdNoDisc = 0x0800;

struct DiscTrack {
    bool audio = false;
    uint32_t sector = 0;  // first sector (index 1)
    uint32_t length = 0;  // frames up to the next track's pregap, or the lead-out
    bool operator==(const DiscTrack&) const = default;
};

// Puts the drive into the current machine (done by boot). An empty `sheet`:
// no drive. A sheet that cannot be used: a drive without a disc, and one
// console line naming the file and why.
void install_cd_drive(const std::filesystem::path& sheet);
// Checks a sheet and everything it names without mounting it; empty when
// the image can be used, else why not.
std::string check_disc_image(const std::filesystem::path& sheet);

// The drive's door, for tests: an open door has no readable disc.
void cd_set_door_open(bool open);
bool cd_door_locked();
// The tracks of the mounted disc (empty without one).
const std::vector<DiscTrack>& cd_disc_tracks();

// Decodes the audio that is due soon; run by the pump.
void cd_drive_pump();

// The card's CD input, for the sound output: adds `count` frames of what the
// drive plays into the two channels at the channel volumes, or lets them pass.
void cd_input_mix(float* left, float* right, int count);
void cd_input_skip(int count);

}  // namespace pc
