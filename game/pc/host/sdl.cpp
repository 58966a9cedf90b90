#include "host.h"

namespace pc {

// The window host comes with the devices it shows.
std::unique_ptr<Host> make_sdl_host() { return nullptr; }

}  // namespace pc
