// Where the tests make their scratch folders: inside the build tree, so a test
// run writes nowhere else.
#pragma once

#include <filesystem>

namespace drune_test {

inline std::filesystem::path scratch_root() {
    const auto root = std::filesystem::path(DRUNE_TEST_OUTPUT_DIR) / "scratch";
    std::filesystem::create_directories(root);
    return root;
}

}  // namespace drune_test
