/*
 * Checks the SDL host in two ways. Pure helpers are called directly: scancode mapping, joystick
 * scaling, 4:3 fitting and the scaler. The SdlHostTest fixture instead boots the whole machine on
 * an SDL host under the dummy video driver and feeds it SDL events it builds itself. push puts
 * events onto SDL's queue, and pc::pump or the host's poll moves them into the keyboard, mouse and
 * BIOS state that the assertions read. The fixture keeps a raw pointer to the host it hands to
 * boot and uses it only between boot and shutdown.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "pc/dpmi.h"
#include "pc/host/sdl.h"
#include "pc/input.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pump.h"
#include "pc/video_card.h"
#include "support/scratch.h"

namespace {

// Each SDL scancode must become a set-one make code plus an extended flag. Up, Left, Page Down,
// keypad Enter and right Ctrl share codes with keypad or main keys and differ only by the flag: Up
// and KP_8 are both 0x48. A scancode with no mapping, such as Application, gives an empty result.
TEST(SdlKeys, SdlScancodesBecomeSetOneKeys) {
    struct Case {
        SDL_Scancode sdl;
        uint8_t code;
        bool extended;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, 0x1E, false},     {SDL_SCANCODE_Z, 0x2C, false},      {SDL_SCANCODE_1, 0x02, false},
        {SDL_SCANCODE_ESCAPE, 0x01, false}, {SDL_SCANCODE_RETURN, 0x1C, false}, {SDL_SCANCODE_SPACE, 0x39, false},
        {SDL_SCANCODE_KP_8, 0x48, false},  {SDL_SCANCODE_KP_5, 0x4C, false},   {SDL_SCANCODE_KP_3, 0x51, false},
        {SDL_SCANCODE_UP, 0x48, true},     {SDL_SCANCODE_LEFT, 0x4B, true},    {SDL_SCANCODE_PAGEDOWN, 0x51, true},
        {SDL_SCANCODE_KP_ENTER, 0x1C, true}, {SDL_SCANCODE_RCTRL, 0x1D, true}, {SDL_SCANCODE_F12, 0x58, false},
    };
    for (const auto& c : cases) {
        // Naming the scancode in the trace tells which row of the table failed.
        SCOPED_TRACE(SDL_GetScancodeName(c.sdl));
        auto key = pc::sdl_key(c.sdl);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->code, c.code);
        EXPECT_EQ(key->extended, c.extended);
    }
    EXPECT_FALSE(pc::sdl_key(SDL_SCANCODE_APPLICATION));
}

// The signed axis range must map onto BIOS readings from 1 at the far negative end, through 40 at
// rest, to 127 at the far positive end. The steps are uneven around the centre (21 below, 83
// above), so the test pins exact values rather than a slope.
TEST(SdlJoystick, ControllerAxesBecomeBiosReadings) {
    struct Case {
        int axis;
        uint16_t reading;
    };
    for (Case c : {Case{-32768, 1}, Case{-16384, 21}, Case{0, 40}, Case{16384, 83}, Case{32767, 127}})
        EXPECT_EQ(pc::bios_stick_reading(c.axis), c.reading) << c.axis;
}

// The expected area is the largest centred 4:3 rectangle, with multiples equal to how many whole
// times the picture fits it, never below 1, and exact only when it fits that many times exactly.
// For 1366x768, 768 high gives 1024 wide, x = (1366 - 1024) / 2 = 171, and 1024 / 640 rounds down
// to 1. For 320x200 in 640x480 both multiples are 2, but 200 * 2 is not 480, so the fit is not
// exact.
TEST(SdlScreenFit, PicturesFillTheLargestFourByThreeRectangle) {
    struct Case {
        int window_width, window_height, picture_width, picture_height;
        pc::ScreenFit fit;
    };
    const Case cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480, 1, 1, true}},
        {800, 600, 640, 480, {0, 0, 800, 600, 1, 1, false}},
        {1366, 768, 640, 480, {171, 0, 1024, 768, 1, 1, false}},
        {1280, 800, 640, 480, {107, 0, 1066, 800, 1, 1, false}},
        {1280, 960, 640, 480, {0, 0, 1280, 960, 2, 2, true}},
        {1920, 1080, 640, 480, {240, 0, 1440, 1080, 2, 2, false}},
        {1920, 1440, 640, 480, {0, 0, 1920, 1440, 3, 3, true}},
        {1300, 2000, 640, 480, {0, 512, 1300, 975, 2, 2, false}},  // a tall window: bars above and below
        {400, 300, 640, 480, {0, 0, 400, 300, 1, 1, false}},        // smaller than the picture
        {1280, 960, 320, 200, {0, 0, 1280, 960, 4, 4, false}},      // the VGA mode's pixels are taller
        {640, 480, 320, 200, {0, 0, 640, 480, 2, 2, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window_width << "x" << c.window_height << " " << c.picture_width);
        pc::ScreenFit f = pc::fit_picture(c.window_width, c.window_height, c.picture_width, c.picture_height);
        EXPECT_EQ(f.x, c.fit.x);
        EXPECT_EQ(f.y, c.fit.y);
        EXPECT_EQ(f.width, c.fit.width);
        EXPECT_EQ(f.height, c.fit.height);
        EXPECT_EQ(f.multiple_x, c.fit.multiple_x);
        EXPECT_EQ(f.multiple_y, c.fit.multiple_y);
        EXPECT_EQ(f.exact, c.fit.exact);
    }
}

// The scaler against a plain sampling of the enlarged picture, pixel by
// pixel: both taps of each axis at the pixel's centre, 8-bit weights.
TEST(SdlScreenFit, ScalingDrawsWhatPlainSamplingOfTheEnlargedPictureDraws) {
    // Blends two 0xRRGGBB pixels channel by channel, giving b a weight of w out of 256 and
    // truncating. Only three channels are mixed, so the top byte of the result is always zero.
    auto mix = [](uint32_t a, uint32_t b, uint32_t w) {
        uint32_t out = 0;
        for (int shift : {0, 8, 16})
            out |= ((((a >> shift) & 0xFF) * (256 - w) + ((b >> shift) & 0xFF) * w) >> 8) << shift;
        return out;
    };
    // For output pixel i of size, finds the two enlarged-picture samples around its centre in
    // 16.16 fixed point: the centre (2i+1)/2 scaled by enlarged/size, minus half a sample.
    // Example: size 1024, enlarged 640, i = 1 gives 61440 - 32768 = 28672, so e0 = 0, e1 = 1, w =
    // 112. For i = 0 the value goes negative and clamps to sample 0 with weight 0.
    auto tap = [](int i, int size, int64_t enlarged, int64_t* e0, int64_t* e1, uint32_t* w) {
        int64_t at = ((2 * int64_t(i) + 1) * enlarged * 65536) / (2 * int64_t(size)) - 32768;
        // Clamping keeps both taps inside the enlarged picture at its edges, and e1 is held at the
        // last sample so the final column or row blends with itself.
        at = std::clamp<int64_t>(at, 0, (enlarged - 1) * 65536);
        *e0 = at / 65536;
        *e1 = std::min(*e0 + 1, enlarged - 1);
        *w = uint32_t(at % 65536 / 256);
    };
    // A fixed seed gives the same random picture on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    const std::pair<int, int> windows[] = {{1920, 1080}, {1366, 768},  {800, 600},  {1280, 960},
                                           {400, 300},   {1300, 2000}, {1280, 800}, {640, 480}};
    for (auto [pw, ph] : {std::pair{640, 480}, std::pair{320, 200}}) {
        pc::Picture picture{pw, ph, std::vector<uint32_t>(size_t(pw * ph))};
        // Random 24-bit colours make almost any wrong tap or weight show up as a mismatch.
        for (uint32_t& p : picture.pixels) p = random() & 0xFFFFFF;
        for (auto [ww, wh] : windows) {
            SCOPED_TRACE(testing::Message() << pw << "x" << ph << " in " << ww << "x" << wh);
            const pc::ScreenFit fit = pc::fit_picture(ww, wh, pw, ph);
            const int pitch = fit.width + 3;  // rows farther apart than their pixels
            std::vector<uint32_t> out(size_t(pitch) * size_t(fit.height));
            // The pitch is passed in bytes, four per pixel.
            pc::scale_picture(picture, fit, out.data(), pitch * 4);
            // ew and eh are the picture's size after enlargement by the whole multiples: the space
            // that the taps sample.
            const int64_t ew = int64_t(pw) * fit.multiple_x, eh = int64_t(ph) * fit.multiple_y;
            // Nearest-neighbour lookup: each picture pixel covers a block of multiple_x by
            // multiple_y enlarged samples.
            auto enlarged = [&](int64_t x, int64_t y) {
                return picture.pixels[size_t(y / fit.multiple_y) * size_t(pw) + size_t(x / fit.multiple_x)];
            };
            int wrong = 0;
            for (int y = 0; y < fit.height; ++y) {
                int64_t r0, r1, c0, c1;
                uint32_t wy, wx;
                tap(y, fit.height, eh, &r0, &r1, &wy);
                for (int x = 0; x < fit.width; ++x) {
                    tap(x, fit.width, ew, &c0, &c1, &wx);
                    // Both rows are blended horizontally first, then those two results vertically.
                    // This is the reference the scaler's output is compared with, bit for bit.
                    uint32_t want = mix(mix(enlarged(c0, r0), enlarged(c1, r0), wx),
                                        mix(enlarged(c0, r1), enlarged(c1, r1), wx), wy);
                    // Only the first three mismatches are reported; wrong still counts all of
                    // them.
                    if (out[size_t(y) * size_t(pitch) + size_t(x)] != want && ++wrong <= 3)
                        ADD_FAILURE() << "at " << x << "," << y;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

class SdlHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        auto host = pc::make_sdl_host();
        ASSERT_TRUE(host) << SDL_GetError();
        // The raw pointer is taken before the move, because boot receives the owning handle;
        // sdl_frames_presented and sdl_window_pixels are given this pointer.
        host_ = host.get();
        pc::Config config;
        config.root = drune_test::scratch_root();
        pc::boot(config, std::move(host));
    }
    void TearDown() override { pc::shutdown(); }

    // Fails the test unless SDL_PushEvent returns 1, meaning the event was added to the queue.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    static void push_key(SDL_Scancode code, bool down, uint16_t mod = KMOD_NONE) {
        // Zero-initialised, so every field the helper does not set is zero.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        push(e);
    }
    static void push_focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        push(e);
    }

    // The host's one window.
    static SDL_Window* window() {
        // Finds the window by scanning SDL window IDs 1 to 255 and taking the first that exists;
        // returns null if none does.
        for (Uint32 id = 1; id < 256; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        return nullptr;
    }

    pc::Host* host_ = nullptr;
};

// Sets mode 13h through INT 10h, then writes one pixel so the picture differs from the blank
// screen. The first wait must present at least one frame, and the second none because nothing
// changed. After a second pixel is written, exactly one more frame must be presented.
TEST_F(SdlHostTest, TheWindowIsRedrawnOnlyWhenThePictureChanges) {
    pc::Regs r;
    r.set_ax(0x0013);
    pc::int386(0x10, r);
    *pc::lin(0xA0000) = 15;
    uint64_t before = pc::sdl_frames_presented(*host_);
    pc::wait_until(pc::now_us() + 40000);  // a few retraces
    uint64_t drawn = pc::sdl_frames_presented(*host_);
    EXPECT_GT(drawn, before);
    pc::wait_until(pc::now_us() + 40000);
    EXPECT_EQ(pc::sdl_frames_presented(*host_), drawn);
    *pc::lin(0xA0001) = 15;
    pc::wait_until(pc::now_us() + 40000);
    EXPECT_EQ(pc::sdl_frames_presented(*host_), drawn + 1);
}

// Draws alternating white and black one-pixel columns in VBE mode 0x101 (640x480) and resizes the
// window to three sizes. After each resize it waits long enough for a frame to be presented, then
// reads the window's own pixels back.
TEST_F(SdlHostTest, ThePictureFillsTheWindowSharply) {
    pc::Regs r;
    r.set_ax(0x4F02);
    r.set_bx(0x101);
    pc::int386(0x10, r);
    // Columns of white (15) and black (0) pixels, one pixel each.
    for (uint32_t i = 0; i < 640 * 480; i += 2) pc::video_card().vram()[i] = 15;
    ASSERT_TRUE(window());
    struct Case {
        int width, height;
    };
    for (Case c : {Case{1366, 768}, Case{1280, 960}, Case{640, 480}}) {
        SCOPED_TRACE(c.width);
        SDL_SetWindowSize(window(), c.width, c.height);
        pc::wait_until(pc::now_us() + 40000);
        pc::Picture shown;
        ASSERT_TRUE(pc::sdl_window_pixels(*host_, shown));
        ASSERT_EQ(shown.width, c.width);
        pc::ScreenFit fit = pc::fit_picture(c.width, c.height, 640, 480);
        auto at = [&](int x, int y) { return shown.pixels[size_t(y) * size_t(shown.width) + size_t(x)] & 0xFFFFFF; };
        // The middle row lies inside the picture in every case.
        int middle = c.height / 2;
        if (fit.x > 0) {
            EXPECT_EQ(at(fit.x - 1, middle), 0u);  // the bars stay black
            EXPECT_EQ(at(fit.x + fit.width, middle), 0u);
        }
        // The picture reaches across the whole rectangle: no black wider than a pixel of it.
        int run = 0, longest = 0;
        // run counts consecutive black pixels and drops to zero on any lit one; longest keeps the
        // widest run seen. With blending, a black column scaled by multiple_x must be at most that
        // many pixels wide.
        for (int x = fit.x; x < fit.x + fit.width; ++x) longest = std::max(longest, run = at(x, middle) ? 0 : run + 1);
        EXPECT_LE(longest, fit.multiple_x);
        if (fit.exact) {
            // Whole multiples stay exact: each pixel is a block of its own colour.
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(at(fit.x + x, middle), x / fit.multiple_x % 2 ? 0u : 0xFFFFFFu) << x;
        }
    }
}

// Key presses and releases sent as SDL events reach the BIOS buffer in order after one pump. A
// gives ASCII 'a' with scan 0x1E, and Up gives scan 0x48. Enter with left Alt held is taken by the
// host, so neither its press nor its release leaves a BIOS key. A later plain Enter arrives as
// '\r'.
TEST_F(SdlHostTest, KeysReachTheKeyboardAndAltEnterStaysWithTheWindow) {
    push_key(SDL_SCANCODE_A, true);
    push_key(SDL_SCANCODE_A, false);
    push_key(SDL_SCANCODE_UP, true);
    push_key(SDL_SCANCODE_UP, false);
    pc::pump();
    ASSERT_TRUE(pc::bios_key_available());
    auto key = pc::bios_read_key();
    EXPECT_EQ(key.ascii, 'a');
    EXPECT_EQ(key.scan, 0x1E);
    ASSERT_TRUE(pc::bios_key_available());
    EXPECT_EQ(pc::bios_read_key().scan, 0x48);
    push_key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    push_key(SDL_SCANCODE_RETURN, false);
    pc::pump();
    EXPECT_FALSE(pc::bios_key_available());
    push_key(SDL_SCANCODE_RETURN, true);
    pc::pump();
    ASSERT_TRUE(pc::bios_key_available());
    EXPECT_EQ(pc::bios_read_key().ascii, '\r');
}

// Full screen is the window moved and resized over the whole display, which
// a display server does with or without a window manager; the second Alt+Enter
// puts it back where it was, at its size.
TEST_F(SdlHostTest, AltEnterCoversTheDisplayAndBringsTheWindowBack) {
    // The window must exist, and the bounds of its display are what full screen has to match.
    ASSERT_TRUE(window());
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window()), &display), 0);
    // A known starting position, so the test can check that the second Alt+Enter restores it.
    SDL_SetWindowPosition(window(), 30, 20);
    auto alt_enter = [] {
        push_key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
        push_key(SDL_SCANCODE_RETURN, false);
        pc::pump();
    };
    struct Place {
        int x, y, width, height;
    };
    // Reads the window's current position and size.
    auto place = [] {
        Place p{};
        SDL_GetWindowPosition(window(), &p.x, &p.y);
        SDL_GetWindowSize(window(), &p.width, &p.height);
        return p;
    };
    alt_enter();
    Place full = place();
    EXPECT_EQ(full.x, display.x);
    EXPECT_EQ(full.y, display.y);
    EXPECT_EQ(full.width, display.w);
    EXPECT_EQ(full.height, display.h);
    pc::Picture shown;
    // The window's pixels must follow the new size too, not only its geometry.
    ASSERT_TRUE(pc::sdl_window_pixels(*host_, shown));
    EXPECT_EQ(shown.width, display.w);
    EXPECT_EQ(shown.height, display.h);

    alt_enter();
    Place back = place();
    EXPECT_EQ(back.x, 30);
    EXPECT_EQ(back.y, 20);
    // The test expects the window's size before the first Alt+Enter, 640 by 480, to come back.
    EXPECT_EQ(back.width, 640);
    EXPECT_EQ(back.height, 480);
    ASSERT_TRUE(pc::sdl_window_pixels(*host_, shown));
    EXPECT_EQ(shown.width, 640);
    EXPECT_EQ(shown.height, 480);
    // Neither Alt+Enter reached the game as a key.
    EXPECT_FALSE(pc::bios_key_available());
}

// Motion sent before the window has focus must leave the mickey count at zero. After focus is
// gained, relative motion, the right button (0x02) and a key all arrive in one pump. Losing focus
// releases what was held: the buttons drop to zero, and the keyboard queue gets a single byte,
// 0x91. That is W's set-one make code 0x11 with bit 7 set, its break code.
TEST_F(SdlHostTest, PointerMotionAndButtonsCountOnlyWhileCaptured) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 3;
    motion.motion.yrel = -2;
    push(motion);
    pc::pump();
    EXPECT_EQ(pc::mouse_input().mickeys_x, 0);
    push_focus(true);
    pc::pump();  // taking the pointer drops the motion queued before
    push(motion);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    push(button);
    push_key(SDL_SCANCODE_W, true);
    pc::pump();
    EXPECT_EQ(pc::mouse_input().mickeys_x, 3);
    EXPECT_EQ(pc::mouse_input().mickeys_y, -2);
    EXPECT_EQ(pc::mouse_input().buttons, 0x02);
    // Losing the focus lets go of what was held.
    pc::machine().keyboard_queue.clear();
    push_focus(false);
    // Polls the host directly rather than pumping, and the queue is then read exactly as poll left
    // it.
    pc::machine().host->poll();
    EXPECT_EQ(pc::mouse_input().buttons, 0);
    ASSERT_EQ(pc::machine().keyboard_queue.size(), 1u);
    EXPECT_EQ(pc::machine().keyboard_queue.front(), 0x91);
}

// Without a sound device the console gets one plain line, however often the
// game asks for the output (the effects and the music each do), and nothing
// of the sound library's own (ALSA prints eight lines a try without a card).
// Empty when the driver found a device on this machine.
std::string said_without_sound(pc::Host& host, const char* driver) {
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    // Captures everything written to stderr during the tries, including any output from the sound
    // library, so the whole of it can be compared.
    testing::internal::CaptureStderr();
    bool opened = false;
    // Asks at most twice and stops at the first success, so a repeated failure must still print
    // only one line.
    for (int ask = 0; ask < 2 && !opened; ++ask) opened = host.open_audio([](int16_t*, int) {});
    const std::string said = testing::internal::GetCapturedStderr();
    // Closes the audio whether or not opening succeeded.
    host.close_audio();
    ::unsetenv("SDL_AUDIODRIVER");
    // If a device opened there was nothing to test, and the empty string signals that.
    return opened ? "" : said;
}

// An unknown driver name makes every open fail, so exactly one line must appear after two tries.
TEST_F(SdlHostTest, NoSoundDriverIsSaidOnceInOneLine) {
    EXPECT_EQ(said_without_sound(*host_, "none-such"), "drune: no sound device: the game runs silent\n");
}

TEST_F(SdlHostTest, NoSoundCardIsSaidInTheSameLineWithoutAlsasOwn) {
    const std::string said = said_without_sound(*host_, "alsa");
    // On a machine where ALSA opened, the failure cannot be shown, so the test is skipped rather
    // than passing without checking anything.
    if (said.empty()) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(said, "drune: no sound device: the game runs silent\n");
}

// Closing the window arrives as SDL_QUIT, and pumping it must throw HostStop out of pump.
TEST_F(SdlHostTest, ClosingTheWindowAsksTheGameToEnd) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_THROW(pc::pump(), pc::HostStop);
}

}  // namespace
