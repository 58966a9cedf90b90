// The constants of the demo's program image drune.exe: the game's own, with
// the demo galaxy's route of the Dark Beings in place of the first entries.
#pragma once

#include <algorithm>

#include "testdata/galaxy.h"
#include "world/campaign/program_image.h"

inline ProgramConstants demo_program_constants() {
    ProgramConstants c;
    const auto route = testdata::demo_dark_beings_route();
    std::copy(route.begin(), route.end(), c.default_dark_beings_route.begin());
    return c;
}
