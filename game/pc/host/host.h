// A host gives the PC its clock, its input and a place to show the picture.
// The sdl host is a real window; the headless host has a virtual clock and
// scripted input, for tests and measurements.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "../audio.h"

namespace pc {

inline constexpr uint64_t kNever = UINT64_MAX;

class Host {
public:
    virtual ~Host() = default;
    virtual uint64_t now_us() = 0;
    // Sleeps until `deadline` or until input arrives. A host that knows that
    // nothing can ever happen (kNever with no input to come) throws HostStop.
    virtual void wait_until(uint64_t deadline) = 0;
    // Delivers the input that is due to the devices.
    virtual void poll() = 0;
    // Called once a retrace: the picture on the screen may have changed.
    virtual void show() {}
    // Sound output (see audio.h): false when the host has none.
    virtual bool open_audio(AudioSource) { return false; }
    virtual void close_audio() {}
};

// The picture on the screen, as 0xRRGGBB pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
// What the video card shows; false when nothing is (text mode, or no card).
bool shown_picture(Picture& picture);
bool shown_picture_size(int& width, int& height);
// The shown picture written straight into rows of `width` pixels `pitch`
// bytes apart (a window's own memory); false when it is not of that size.
bool shown_picture_into(uint32_t* pixels, int pitch, int width, int height);
// Changes whenever the shown picture changes: hosts redraw only then.
uint64_t shown_picture_version();
[[nodiscard]] bool write_png(const std::filesystem::path& path, const Picture& picture);

// The host that DRUNE_HOST asks for (sdl where a display exists, else headless).
std::unique_ptr<Host> make_host();
// The window host; null in a build without one.
std::unique_ptr<Host> make_sdl_host();

}  // namespace pc
