/*
 * Picks the host from the DRUNE_HOST variable and from whether an X11 or Wayland display is
 * present, trying a window first and otherwise building a headless host from the environment.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "headless.h"
#include "host.h"

namespace pc {

std::unique_ptr<Host> make_host() {
    const char* wanted = std::getenv("DRUNE_HOST");
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // An empty value counts as unset; any other value besides headless or sdl is refused.
    if (wanted && *wanted && std::strcmp(wanted, "headless") != 0 && std::strcmp(wanted, "sdl") != 0)
        throw ScriptError("DRUNE_HOST takes headless or sdl");
    bool headless = wanted && std::strcmp(wanted, "headless") == 0;
    if (!headless && (display || (wanted && std::strcmp(wanted, "sdl") == 0))) {
        if (auto host = make_sdl_host()) return host;
        // When the window cannot be opened, an explicit sdl request is an error, while a display
        // found on its own falls back to headless.
        if (wanted && std::strcmp(wanted, "sdl") == 0) throw ScriptError("no window could be opened");
    }
    return std::make_unique<HeadlessHost>(HeadlessHost::options_from_environment());
}

}  // namespace pc
