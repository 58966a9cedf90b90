// The clip look program on the demo game's disc, headless: each window mode
// shows its clip on the screen it stands for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/png_file.h"

namespace {

namespace fs = std::filesystem;

TEST(ClipLookTest, EveryWindowModeShowsItsClip) {
    const fs::path folder = fs::path(DRUNE_TEST_OUTPUT_DIR) / "demo-clip-look";
    fs::remove_all(folder);
    const std::string demo = std::string("\"") + DRUNE_DEMO_PROGRAM + "\" \"" + folder.string() + "\"";
    ASSERT_EQ(std::system(demo.c_str()), 0) << demo;
    for (const char* mode : {"plain", "cockpit", "scanner"}) {
        SCOPED_TRACE(mode);
        const fs::path captures = folder / (std::string("captures-") + mode);
        fs::create_directories(captures);
        // 60 ticks are 20 frames of the clip.
        const std::string command = "cd \"" + folder.string() + "\" && DRUNE_HOST=headless DRUNE_TICKS=80 " +
                                    "DRUNE_CAPTURE=60 DRUNE_CAPTURE_DIR=\"" + captures.string() + "\" DRUNE_CD=\"" +
                                    (folder / "CD" / "KELVA.CUE").string() + "\" \"" + DRUNE_CLIP_LOOK_PROGRAM +
                                    "\" PLFLY.MPG " + mode;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        int width = 0, height = 0;
        const std::vector<uint32_t> picture = read_png((captures / "capture-60.png").string(), width, height);
        ASSERT_EQ(picture.size(), size_t(640 * 480));
        // The clip's window stands out of the plain background around it.
        const uint32_t background = picture.back();
        size_t clip_pixels = 0;
        for (uint32_t pixel : picture) clip_pixels += pixel != background;
        EXPECT_GT(clip_pixels, 5000u) << "the clip is not on the screen";
    }
}

}  // namespace
