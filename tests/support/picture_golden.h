// The goldens of pictures the game's PC shows (see golden.h).
#pragma once

#include <string>

#include "pc/host/host.h"
#include "support/golden.h"

namespace drune_test {

inline void expect_picture_golden(const std::string& set, const std::string& name, const pc::Picture& picture) {
    expect_golden(set, name, picture.width, picture.height, picture.pixels,
                  [&picture](const std::string& file) { return pc::write_png(file, picture); });
}

}  // namespace drune_test
