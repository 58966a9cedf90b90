#include "sdl.h"

#include <SDL.h>
#include <dlfcn.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "../input.h"
#include "../pump.h"

namespace pc {

namespace {

// SDL is opened when a window is, not at the program's start: the library and
// the many it needs (X11, Wayland, the sound servers) take longer to bind than
// the game takes to reach its first frame, and a headless run never needs
// them. Each function the host calls is a pointer of the same name here,
// which the calls below find before SDL's own declarations.
#define DRUNE_SDL_FUNCTIONS(X)       \
    X(SDL_CloseAudioDevice)          \
    X(SDL_CreateRenderer)            \
    X(SDL_GL_GetProcAddress)         \
    X(SDL_GetRendererInfo)           \
    X(SDL_CreateTexture)             \
    X(SDL_CreateWindow)              \
    X(SDL_DestroyRenderer)           \
    X(SDL_DestroyTexture)            \
    X(SDL_DestroyWindow)             \
    X(SDL_EventState)                \
    X(SDL_FillRect)                  \
    X(SDL_GameControllerClose)       \
    X(SDL_GameControllerGetAxis)     \
    X(SDL_GameControllerGetButton)   \
    X(SDL_GameControllerGetJoystick) \
    X(SDL_GameControllerOpen)        \
    X(SDL_GetDisplayBounds)          \
    X(SDL_GetError)                  \
    X(SDL_GetRendererOutputSize)     \
    X(SDL_GetWindowDisplayIndex)     \
    X(SDL_GetWindowPosition)         \
    X(SDL_GetWindowSize)             \
    X(SDL_GetWindowSurface)          \
    X(SDL_Init)                      \
    X(SDL_InitSubSystem)             \
    X(SDL_IsGameController)          \
    X(SDL_JoystickInstanceID)        \
    X(SDL_NumJoysticks)              \
    X(SDL_OpenAudioDevice)           \
    X(SDL_PauseAudioDevice)          \
    X(SDL_PeepEvents)                \
    X(SDL_PumpEvents)                \
    X(SDL_Quit)                      \
    X(SDL_QuitSubSystem)             \
    X(SDL_RaiseWindow)               \
    X(SDL_RenderClear)               \
    X(SDL_RenderCopy)                \
    X(SDL_RenderFillRects)           \
    X(SDL_RenderPresent)             \
    X(SDL_RenderReadPixels)          \
    X(SDL_RenderTargetSupported)     \
    X(SDL_SetHint)                   \
    X(SDL_SetRelativeMouseMode)      \
    X(SDL_SetRenderDrawColor)        \
    X(SDL_SetRenderTarget)           \
    X(SDL_SetTextureScaleMode)       \
    X(SDL_SetWindowBordered)         \
    X(SDL_SetWindowMinimumSize)      \
    X(SDL_SetWindowPosition)         \
    X(SDL_SetWindowResizable)        \
    X(SDL_SetWindowSize)             \
    X(SDL_StopTextInput)             \
    X(SDL_UpdateTexture)             \
    X(SDL_UpdateWindowSurface)       \
    X(SDL_WaitEventTimeout)
#define DRUNE_SDL_POINTER(name) decltype(&::name) name = nullptr;
DRUNE_SDL_FUNCTIONS(DRUNE_SDL_POINTER)
#undef DRUNE_SDL_POINTER

constexpr char kSdlLibrary[] = "libSDL2-2.0.so.0";

// Looks the functions up once; false when the library or one of them is missing.
bool open_sdl() {
    static const bool opened = [] {
        void* library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) return false;
        bool all = true;
#define DRUNE_SDL_FIND(name)                                        \
    name = reinterpret_cast<decltype(name)>(dlsym(library, #name)); \
    all &= name != nullptr;
        DRUNE_SDL_FUNCTIONS(DRUNE_SDL_FIND)
#undef DRUNE_SDL_FIND
        return all;
    }();
    return opened;
}

// ALSA, which SDL tries first, prints its own lines for every device it
// cannot find; the host says once, plainly, that there is no sound instead.
// SDL loads the same library, so its messages go to this handler too.
void no_alsa_message(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa() {
    static const bool quieted = [] {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler"));
        return set_handler && set_handler(&no_alsa_message) == 0;
    }();
    (void)quieted;
}

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr uint64_t kPumpInterval = 2000;  // microseconds between asking the display server for events
// A wait no longer than a tick of the game's timers (its sound timer comes 46
// times a second) sleeps, and the display server is asked for events once,
// when the game pumps after it: the game looks at its input at its ticks.
// Waiting in the display server instead costs some twenty calls to the
// system for each wait, more than the game's own frame. A longer wait (a
// screen with no timer running, waiting for a key) ends at the event.
constexpr uint64_t kSleepingWait = 25000;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
constexpr char kTitle[] = "Kelva Drune";

struct SdlName {
    SDL_Scancode sdl;
    const char* name;  // as the keyboard controller names its keys
};

constexpr SdlName kKeyNames[] = {
    {SDL_SCANCODE_ESCAPE, "Esc"},       {SDL_SCANCODE_1, "1"},
    {SDL_SCANCODE_2, "2"},              {SDL_SCANCODE_3, "3"},
    {SDL_SCANCODE_4, "4"},              {SDL_SCANCODE_5, "5"},
    {SDL_SCANCODE_6, "6"},              {SDL_SCANCODE_7, "7"},
    {SDL_SCANCODE_8, "8"},              {SDL_SCANCODE_9, "9"},
    {SDL_SCANCODE_0, "0"},              {SDL_SCANCODE_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, "Equals"},    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"},          {SDL_SCANCODE_Q, "Q"},
    {SDL_SCANCODE_W, "W"},              {SDL_SCANCODE_E, "E"},
    {SDL_SCANCODE_R, "R"},              {SDL_SCANCODE_T, "T"},
    {SDL_SCANCODE_Y, "Y"},              {SDL_SCANCODE_U, "U"},
    {SDL_SCANCODE_I, "I"},              {SDL_SCANCODE_O, "O"},
    {SDL_SCANCODE_P, "P"},              {SDL_SCANCODE_LEFTBRACKET, "LeftBracket"},
    {SDL_SCANCODE_RIGHTBRACKET, "RightBracket"}, {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_LCTRL, "LCtrl"},      {SDL_SCANCODE_A, "A"},
    {SDL_SCANCODE_S, "S"},              {SDL_SCANCODE_D, "D"},
    {SDL_SCANCODE_F, "F"},              {SDL_SCANCODE_G, "G"},
    {SDL_SCANCODE_H, "H"},              {SDL_SCANCODE_J, "J"},
    {SDL_SCANCODE_K, "K"},              {SDL_SCANCODE_L, "L"},
    {SDL_SCANCODE_SEMICOLON, "Semicolon"}, {SDL_SCANCODE_APOSTROPHE, "Quote"},
    {SDL_SCANCODE_GRAVE, "Backquote"},  {SDL_SCANCODE_LSHIFT, "LShift"},
    {SDL_SCANCODE_BACKSLASH, "Backslash"}, {SDL_SCANCODE_NONUSHASH, "Backslash"},
    {SDL_SCANCODE_Z, "Z"},              {SDL_SCANCODE_X, "X"},
    {SDL_SCANCODE_C, "C"},              {SDL_SCANCODE_V, "V"},
    {SDL_SCANCODE_B, "B"},              {SDL_SCANCODE_N, "N"},
    {SDL_SCANCODE_M, "M"},              {SDL_SCANCODE_COMMA, "Comma"},
    {SDL_SCANCODE_PERIOD, "Period"},    {SDL_SCANCODE_SLASH, "Slash"},
    {SDL_SCANCODE_RSHIFT, "RShift"},    {SDL_SCANCODE_KP_MULTIPLY, "KPMultiply"},
    {SDL_SCANCODE_LALT, "LAlt"},        {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_CAPSLOCK, "CapsLock"}, {SDL_SCANCODE_F1, "F1"},
    {SDL_SCANCODE_F2, "F2"},            {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"},            {SDL_SCANCODE_F5, "F5"},
    {SDL_SCANCODE_F6, "F6"},            {SDL_SCANCODE_F7, "F7"},
    {SDL_SCANCODE_F8, "F8"},            {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"},          {SDL_SCANCODE_NUMLOCKCLEAR, "NumLock"},
    {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"}, {SDL_SCANCODE_KP_7, "KP7"},
    {SDL_SCANCODE_KP_8, "KP8"},         {SDL_SCANCODE_KP_9, "KP9"},
    {SDL_SCANCODE_KP_MINUS, "KPMinus"}, {SDL_SCANCODE_KP_4, "KP4"},
    {SDL_SCANCODE_KP_5, "KP5"},         {SDL_SCANCODE_KP_6, "KP6"},
    {SDL_SCANCODE_KP_PLUS, "KPPlus"},   {SDL_SCANCODE_KP_1, "KP1"},
    {SDL_SCANCODE_KP_2, "KP2"},         {SDL_SCANCODE_KP_3, "KP3"},
    {SDL_SCANCODE_KP_0, "KP0"},         {SDL_SCANCODE_KP_PERIOD, "KPPeriod"},
    {SDL_SCANCODE_F11, "F11"},          {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_KP_ENTER, "KPEnter"}, {SDL_SCANCODE_RCTRL, "RCtrl"},
    {SDL_SCANCODE_KP_DIVIDE, "KPDivide"}, {SDL_SCANCODE_RALT, "RAlt"},
    {SDL_SCANCODE_HOME, "Home"},        {SDL_SCANCODE_UP, "Up"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},    {SDL_SCANCODE_LEFT, "Left"},
    {SDL_SCANCODE_RIGHT, "Right"},      {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_DOWN, "Down"},        {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_INSERT, "Insert"},    {SDL_SCANCODE_DELETE, "Delete"},
};

// Controller buttons in the order of the stick's buttons 0-3.
constexpr SDL_GameControllerButton kStickButtons[] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                                      SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y};

class SdlHost : public Host {
public:
    SdlHost() : start_(std::chrono::steady_clock::now()) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) throw std::runtime_error(SDL_GetError());
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                   SDL_WINDOW_RESIZABLE);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        // Where the processor draws (SDL's software renderer, or GL on a
        // software rasteriser, which costs more at every window size: measured
        // under Xvfb, docs/benchmarks.md), the picture goes straight into the
        // window's own memory, with no renderer between. A GL renderer the
        // user names in SDL_RENDER_DRIVER stays.
        if (renderer_ && draws_with_the_processor(renderer_)) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            if (!std::getenv("SDL_FRAMEBUFFER_ACCELERATION")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            // Only memory of 0xRRGGBB pixels takes the card's colours as they are.
            SDL_Surface* surface = SDL_GetWindowSurface(window_);
            into_window_ = surface && surface->format->format == SDL_PIXELFORMAT_RGB888;
            if (!into_window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_ && !into_window_) {
            std::string why = SDL_GetError();
            release();
            throw std::runtime_error(why);
        }
        // The game reads keys, not text: without text input no input method
        // filters the keys, and no text events wake the game's waits.
        SDL_StopTextInput();
        SDL_EventState(SDL_TEXTINPUT, SDL_IGNORE);
        SDL_EventState(SDL_TEXTEDITING, SDL_IGNORE);
        SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
        render();  // black until the card shows something
    }
    ~SdlHost() override { release(); }

    uint64_t now_us() override {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count());
    }

    void wait_until(uint64_t deadline) override {
        for (;;) {
            uint64_t now = now_us();
            if (now >= deadline) return;
            // Wake at least every 100 ms: a long wait still sees the window.
            uint64_t left = std::min<uint64_t>(deadline - now, 100000);
            SDL_Event event;
            // Events already fetched come first: a wait asks the display
            // server again, for each event it hands out.
            bool woken = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
            if (!woken && left <= kSleepingWait) {
                std::this_thread::sleep_for(std::chrono::microseconds(left));
                continue;
            }
            if (!woken) {
                woken = SDL_WaitEventTimeout(&event, static_cast<int>((left + 999) / 1000));
                last_pump_ = now_us();
            }
            if (woken && handle(event)) return;
        }
    }

    // The game pumps at every wait, often several times within a
    // millisecond; asking the display server each time costs more than the
    // game itself. Events already fetched are always delivered.
    void poll() override {
        // The controllers already plugged in, at the first poll: the game asks
        // about the joystick once, at its start.
        if (!present_opened_) {
            present_opened_ = true;
            for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) open_controller(i);
        }
        uint64_t now = now_us();
        if (now - last_pump_ >= kPumpInterval) {
            SDL_PumpEvents();
            last_pump_ = now;
        }
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
    }

    void show() override {
        uint64_t version = shown_picture_version();
        if (version == version_ && !dirty_) return;
        version_ = version;
        render();
    }

    uint64_t presented() const { return presented_; }

    bool window_pixels(Picture& p) {
        if (!into_window_) {
            SDL_GetRendererOutputSize(renderer_, &p.width, &p.height);
            p.pixels.resize(size_t(p.width) * size_t(p.height));
            return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, p.pixels.data(), p.width * 4) == 0;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return false;
        p.width = surface->w, p.height = surface->h;
        p.pixels.resize(size_t(p.width) * size_t(p.height));
        for (int y = 0; y < p.height; ++y)
            std::memcpy(p.pixels.data() + size_t(y) * size_t(p.width),
                        static_cast<const uint8_t*>(surface->pixels) + int64_t(y) * surface->pitch,
                        size_t(p.width) * 4);
        return true;
    }

    bool open_audio(AudioSource source) override {
        close_audio();
        quiet_alsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return no_sound_device();
        SDL_AudioSpec want{}, have{};
        want.freq = kAudioRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;  // 23 ms: short enough for effects, long enough not to starve
        want.callback = &SdlHost::audio_callback;
        want.userdata = this;
        audio_source_ = std::move(source);
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // no format changes: SDL converts
        if (!audio_) {
            audio_source_ = nullptr;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return no_sound_device();
        }
        SDL_PauseAudioDevice(audio_, 0);
        return true;
    }

    void close_audio() override {
        if (!audio_) return;
        SDL_CloseAudioDevice(audio_);  // waits for a running callback
        audio_ = 0;
        audio_source_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    // The effects and the music each ask for the output: the line is said once.
    bool no_sound_device() {
        if (!said_silent_) std::fprintf(stderr, "drune: no sound device: the game runs silent\n");
        said_silent_ = true;
        return false;
    }

    static void SDLCALL audio_callback(void* self, Uint8* stream, int bytes) {
        static_cast<SdlHost*>(self)->audio_source_(reinterpret_cast<int16_t*>(stream), bytes / 4);
    }

    // True for SDL's software renderer, and for a GL renderer whose GL is a
    // software rasteriser (Mesa's llvmpipe and softpipe, or one that calls
    // itself so) unless the user named the renderer.
    static bool draws_with_the_processor(SDL_Renderer* renderer) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
        if (info.flags & SDL_RENDERER_SOFTWARE) return true;
        if (std::getenv("SDL_RENDER_DRIVER") || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
        using GetString = const unsigned char* (*)(unsigned int);
        auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        constexpr unsigned int kGlRenderer = 0x1F01;
        const char* name = get_string ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
        return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                        std::strstr(name, "Software") || std::strstr(name, "software"));
    }

    void release() {
        close_audio();
        if (controller_) SDL_GameControllerClose(controller_);
        if (enlarged_) SDL_DestroyTexture(enlarged_);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        controller_ = nullptr, enlarged_ = nullptr, texture_ = nullptr, renderer_ = nullptr, window_ = nullptr;
        SDL_Quit();
    }

    void render() {
        dirty_ = false;
        if (into_window_) render_into_window();
        else render_with_renderer();
        ++presented_;
    }

    // The picture drawn by the processor straight into the window's memory:
    // the card's colours written in place where the window is the picture's
    // size, else scaled from a picture of them.
    void render_into_window() {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return;
        int picture_width = 0, picture_height = 0;
        ScreenFit fit;
        if (shown_picture_size(picture_width, picture_height))
            fit = fit_picture(surface->w, surface->h, picture_width, picture_height);
        if (fit.width <= 0) {
            SDL_FillRect(surface, nullptr, 0);
        } else {
            for (const SDL_Rect& border : borders(fit, surface->w, surface->h))
                if (border.w > 0 && border.h > 0) SDL_FillRect(surface, &border, 0);
            auto* at = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                   int64_t(fit.y) * surface->pitch + int64_t(fit.x) * 4);
            // Straight in only where the rectangle is the picture's size.
            if (!shown_picture_into(at, surface->pitch, fit.width, fit.height)) {
                if (!shown_picture(picture_)) picture_ = Picture{};
                scale_picture(picture_, fit, at, surface->pitch);
            }
        }
        SDL_UpdateWindowSurface(window_);
    }

    // Only the borders beside a 4:3 picture are cleared: the picture covers the rest.
    static std::array<SDL_Rect, 4> borders(const ScreenFit& fit, int width, int height) {
        const int right = fit.x + fit.width, bottom = fit.y + fit.height;
        return {{{0, 0, fit.x, height},
                 {right, 0, width - right, height},
                 {fit.x, 0, fit.width, fit.y},
                 {fit.x, bottom, fit.width, height - bottom}}};
    }

    // The picture uploaded to a texture, which the renderer scales to its rectangle.
    void render_with_renderer() {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        if (!shown_picture(picture_)) picture_ = Picture{};
        ScreenFit fit = picture_.width > 0 ? fit_picture(width, height, picture_.width, picture_.height) : ScreenFit{};
        if (picture_.width > 0 && (picture_.width != texture_width_ || picture_.height != texture_height_)) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, picture_.width,
                                         picture_.height);
            texture_width_ = texture_ ? picture_.width : 0;
            texture_height_ = texture_ ? picture_.height : 0;
        }
        bool picture = texture_ && picture_.width > 0;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        if (!picture) {
            SDL_RenderClear(renderer_);
        } else if (fit.width != width || fit.height != height) {
            const auto around = borders(fit, width, height);
            SDL_RenderFillRects(renderer_, around.data(), int(around.size()));
        }
        if (picture) {
            SDL_Rect screen{fit.x, fit.y, fit.width, fit.height};
            SDL_RenderCopy(renderer_, uploaded_and_enlarged(fit), nullptr, &screen);
        }
        SDL_RenderPresent(renderer_);
    }

    // The picture uploaded once, then enlarged by the fit's whole multiples
    // on the card, to be scaled the rest of the way with linear filtering;
    // the picture itself when the fit is exact or the renderer cannot draw
    // into a texture (then it is filtered directly).
    SDL_Texture* uploaded_and_enlarged(const ScreenFit& fit) {
        // One upload, no copy before it.
        SDL_UpdateTexture(texture_, nullptr, picture_.pixels.data(), picture_.width * 4);
        if (fit.exact) {
            SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
            return texture_;
        }
        int width = picture_.width * fit.multiple_x, height = picture_.height * fit.multiple_y;
        if (enlarged_ && (width != enlarged_width_ || height != enlarged_height_)) {
            SDL_DestroyTexture(enlarged_);
            enlarged_ = nullptr;
        }
        if (!enlarged_ && SDL_RenderTargetSupported(renderer_)) {
            enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height);
            if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
            enlarged_width_ = width, enlarged_height_ = height;
        }
        if (!enlarged_ || SDL_SetRenderTarget(renderer_, enlarged_) != 0) {
            SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
            return texture_;
        }
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        return enlarged_;
    }

    // True when the event is something the game may be waiting for.
    bool handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: request_quit(); return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: capture(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: capture(false); return true;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: render(); break;
            case SDL_WINDOWEVENT_CLOSE: request_quit(); return true;
            default: break;
            }
            return false;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: render(); return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return key(e.key);
        case SDL_MOUSEMOTION:
            if (!captured_) return false;
            mouse_move(e.motion.xrel, e.motion.yrel);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                         : e.button.button == SDL_BUTTON_RIGHT ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (button < 0) return false;
            if (!captured_) {
                if (e.type == SDL_MOUSEBUTTONDOWN) capture(true);  // the first click only takes the pointer
                return false;
            }
            mouse_button(button, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (!controller_) open_controller(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                joystick_input() = JoystickInput{};
                for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) open_controller(i);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: read_controller(); return true;
        default: return false;
        }
    }

    bool key(const SDL_KeyboardEvent& k) {
        bool down = k.type == SDL_KEYDOWN;
        SDL_Scancode code = k.keysym.scancode;
        if (code == SDL_SCANCODE_RETURN && (down ? (k.keysym.mod & KMOD_ALT) != 0 : swallowed_enter_)) {
            // Alt+Enter belongs to the window, not to the game.
            if (down && !k.repeat) toggle_full_screen();
            swallowed_enter_ = down;
            return false;
        }
        auto scan = sdl_key(code);
        if (!scan) return false;
        // A held key repeats its make code, as the keyboard's typematic does.
        if (down) held_.insert(code);
        else if (!held_.erase(code)) return false;
        keyboard_send(*scan, down);
        return true;
    }

    // Full screen is a borderless window over the whole display, and back the
    // window takes its saved place and size again. Each step is an ordinary
    // move and resize, which the display server carries out with or without a
    // window manager; a full-screen mode asked of a server without one leaves
    // the window at its size while the renderer draws for the display's.
    void toggle_full_screen() {
        if (!full_screen_) {
            SDL_Rect display{};
            int index = SDL_GetWindowDisplayIndex(window_);
            if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) return;
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowResizable(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
            SDL_RaiseWindow(window_);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowResizable(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
        full_screen_ = !full_screen_;
        render();
    }

    void capture(bool on) {
        captured_ = on;
        SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
        if (on) return;
        // Keys and buttons held when the window lost the focus are let go,
        // as their releases will go elsewhere.
        for (SDL_Scancode code : held_)
            if (auto scan = sdl_key(code)) keyboard_send(*scan, false);
        held_.clear();
        for (int b = 0; b < 3; ++b) mouse_button(b, false);
    }

    void open_controller(int index) {
        if (!SDL_IsGameController(index)) return;
        controller_ = SDL_GameControllerOpen(index);
        read_controller();
    }

    void read_controller() {
        auto& j = joystick_input();
        if (!controller_) return;
        j.present = true;
        j.x = bios_stick_reading(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
        j.y = bios_stick_reading(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
        for (int b = 0; b < 4; ++b) joystick_button(b, SDL_GameControllerGetButton(controller_, kStickButtons[b]));
    }

    std::chrono::steady_clock::time_point start_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* enlarged_ = nullptr;
    SDL_GameController* controller_ = nullptr;
    bool present_opened_ = false;
    SDL_AudioDeviceID audio_ = 0;
    AudioSource audio_source_;
    bool said_silent_ = false;
    int texture_width_ = 0, texture_height_ = 0;
    int enlarged_width_ = 0, enlarged_height_ = 0;
    bool into_window_ = false;  // the processor draws into the window's memory: no renderer
    Picture picture_;           // the card's picture, where it is scaled or uploaded
    uint64_t version_ = 0;
    bool dirty_ = true;
    bool captured_ = false;
    bool swallowed_enter_ = false;
    bool full_screen_ = false;
    SDL_Rect windowed_{};  // the window's place and size before full screen
    std::set<SDL_Scancode> held_;
    uint64_t presented_ = 0;
    uint64_t last_pump_ = 0;
};

}  // namespace

std::optional<ScanKey> sdl_key(int sdl_scancode) {
    for (const auto& k : kKeyNames)
        if (k.sdl == sdl_scancode) return key_by_name(k.name);
    return std::nullopt;
}

uint16_t bios_stick_reading(int axis) {
    constexpr int kLow = 1, kCentre = 40, kHigh = 127;
    axis = std::clamp(axis, -32768, 32767);
    if (axis < 0) return static_cast<uint16_t>(kCentre + (axis * (kCentre - kLow)) / 32768);
    return static_cast<uint16_t>(kCentre + (axis * (kHigh - kCentre)) / 32767);
}

namespace {

// One axis of the scaling: for each pixel of the rectangle, the picture's
// pixel of its first tap, whether the second tap is the next pixel, and the
// second tap's weight (0..255).
struct Taps {
    std::vector<int> first;
    std::vector<int> second;      // the first again where the weight is 0
    std::vector<uint8_t> weight;  // 0: the first tap alone
};

Taps axis_taps(int picture_size, int multiple, int size) {
    Taps t;
    t.first.resize(size_t(size));
    t.second.resize(size_t(size));
    t.weight.resize(size_t(size));
    const int64_t enlarged = int64_t(picture_size) * multiple;
    for (int i = 0; i < size; ++i) {
        // The pixel's centre in the enlarged picture, 16.16.
        int64_t at = ((2 * int64_t(i) + 1) * enlarged << 16) / (2 * int64_t(size)) - (1 << 15);
        at = std::clamp<int64_t>(at, 0, (enlarged - 1) << 16);
        const int64_t e0 = at >> 16, e1 = std::min(e0 + 1, enlarged - 1);
        t.first[size_t(i)] = int(e0 / multiple);
        const bool apart = e1 / multiple != e0 / multiple;
        t.weight[size_t(i)] = apart ? uint8_t((at >> 8) & 0xFF) : 0;
        t.second[size_t(i)] = t.first[size_t(i)] + (t.weight[size_t(i)] != 0);
    }
    return t;
}

// a and b mixed, b by w/256, each of the three colours on its own.
uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    return ((((a & 0xFF00FF) * v + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF) |
           ((((a & 0x00FF00) * v + (b & 0x00FF00) * w) >> 8) & 0x00FF00);
}

// Two rows mixed as `mix` mixes their pixels; four pixels a round where the
// processor has SSE2 (each colour a 16-bit lane: a x (256 - w) + b x w stays
// under 2^16).
void mix_rows(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, int count) {
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), wa = _mm_set1_epi16(short(256 - w)), wb = _mm_set1_epi16(short(w));
    for (; x + 4 <= count; x += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        auto half = [&](__m128i ha, __m128i hb) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(ha, wa), _mm_mullo_epi16(hb, wb)), 8);
        };
        const __m128i low = half(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
        const __m128i high = half(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0xFFFFFF)));
    }
#endif
    for (; x < count; ++x) out[x] = mix(a[x], b[x], w);
}

}  // namespace

void scale_picture(const Picture& picture, const ScreenFit& fit, uint32_t* out, int pitch) {
    if (fit.width <= 0 || fit.height <= 0 || picture.width <= 0 || picture.height <= 0) return;
    auto row_at = [&](int y) {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + int64_t(y) * pitch);
    };
    if (fit.exact && fit.width == picture.width && fit.height == picture.height) {
        for (int y = 0; y < fit.height; ++y)
            std::memcpy(row_at(y), picture.pixels.data() + size_t(y) * size_t(picture.width), size_t(fit.width) * 4);
        return;
    }
    const Taps columns = axis_taps(picture.width, fit.multiple_x, fit.width);
    const Taps rows = axis_taps(picture.height, fit.multiple_y, fit.height);
#ifdef __SSE2__
    // The weights of each four columns in 16-bit lanes, four lanes a pixel:
    // the first taps', then the second taps', for the two low pixels and the
    // two high ones.
    struct Lanes {
        __m128i first_low, second_low, first_high, second_high;
    };
    const int groups = fit.width / 4;
    std::vector<Lanes> lane_weights(static_cast<size_t>(groups));
    for (int g = 0; g < groups; ++g) {
        auto w = [&](int k) { return short(columns.weight[size_t(4 * g + k)]); };
        auto v = [&](int k) { return short(256 - columns.weight[size_t(4 * g + k)]); };
        lane_weights[size_t(g)] = {_mm_set_epi16(v(1), v(1), v(1), v(1), v(0), v(0), v(0), v(0)),
                                   _mm_set_epi16(w(1), w(1), w(1), w(1), w(0), w(0), w(0), w(0)),
                                   _mm_set_epi16(v(3), v(3), v(3), v(3), v(2), v(2), v(2), v(2)),
                                   _mm_set_epi16(w(3), w(3), w(3), w(3), w(2), w(2), w(2), w(2))};
    }
#endif
    // The picture's rows scaled along x, the two that the current row of the
    // rectangle mixes kept as they are made.
    std::vector<uint32_t> scaled[2] = {std::vector<uint32_t>(size_t(fit.width)),
                                       std::vector<uint32_t>(size_t(fit.width))};
    int made[2] = {-1, -1};
    auto scaled_row = [&](int y) -> const uint32_t* {
        for (int k = 0; k < 2; ++k)
            if (made[k] == y) return scaled[k].data();
        const int k = made[0] == y - 1 ? 1 : 0;  // keep the row above, which the next mix may need
        made[k] = y;
        const uint32_t* in = picture.pixels.data() + size_t(y) * size_t(picture.width);
        uint32_t* to = scaled[k].data();
        int x = 0;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        for (int g = 0; g < groups; ++g, x += 4) {
            const int* f = &columns.first[size_t(x)];
            const int* t = &columns.second[size_t(x)];  // never past the row's end
            const __m128i pa = _mm_set_epi32(int(in[f[3]]), int(in[f[2]]), int(in[f[1]]), int(in[f[0]]));
            const __m128i pb = _mm_set_epi32(int(in[t[3]]), int(in[t[2]]), int(in[t[1]]), int(in[t[0]]));
            const Lanes& lw = lane_weights[size_t(g)];
            auto half = [&](__m128i ha, __m128i hb, __m128i wa, __m128i wb) {
                return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(ha, wa), _mm_mullo_epi16(hb, wb)), 8);
            };
            const __m128i low =
                half(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero), lw.first_low, lw.second_low);
            const __m128i high =
                half(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero), lw.first_high, lw.second_high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                             _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0xFFFFFF)));
        }
#endif
        for (; x < fit.width; ++x) {
            const int first = columns.first[size_t(x)];
            const uint32_t w = columns.weight[size_t(x)];
            to[x] = w ? mix(in[first], in[first + 1], w) : in[first];
        }
        return to;
    };
    for (int y = 0; y < fit.height; ++y) {
        const int first = rows.first[size_t(y)];
        const uint32_t w = rows.weight[size_t(y)];
        uint32_t* to = row_at(y);
        if (!w) {
            std::memcpy(to, scaled_row(first), size_t(fit.width) * 4);
            continue;
        }
        const uint32_t* a = scaled_row(first);
        mix_rows(a, scaled_row(first + 1), w, to, fit.width);
    }
}

ScreenFit fit_picture(int window_width, int window_height, int picture_width, int picture_height) {
    ScreenFit fit;
    if (window_width <= 0 || window_height <= 0 || picture_width <= 0 || picture_height <= 0) return fit;
    // A 320x200 picture fills the 4:3 screen too, as on a monitor.
    if (int64_t(window_width) * 3 >= int64_t(window_height) * 4) {
        fit.height = window_height;
        fit.width = int(int64_t(window_height) * 4 / 3);
    } else {
        fit.width = window_width;
        fit.height = int(int64_t(window_width) * 3 / 4);
    }
    fit.x = (window_width - fit.width) / 2;
    fit.y = (window_height - fit.height) / 2;
    fit.multiple_x = std::max(1, fit.width / picture_width);
    fit.multiple_y = std::max(1, fit.height / picture_height);
    fit.exact = fit.width == picture_width * fit.multiple_x && fit.height == picture_height * fit.multiple_y;
    return fit;
}

uint64_t sdl_frames_presented(Host& host) {
    auto* sdl = dynamic_cast<SdlHost*>(&host);
    return sdl ? sdl->presented() : 0;
}

bool sdl_window_pixels(Host& host, Picture& picture) {
    auto* sdl = dynamic_cast<SdlHost*>(&host);
    return sdl && sdl->window_pixels(picture);
}

std::unique_ptr<Host> make_sdl_host() {
    if (!open_sdl()) return nullptr;
    try {
        return std::make_unique<SdlHost>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace pc
