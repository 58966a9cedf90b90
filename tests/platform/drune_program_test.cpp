// The built drune in a game directory of its own: console bytes and exit statuses.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_dir.h"
#include "testdata/font.h"
#include "testdata/galaxy.h"
#include "support/scratch.h"

namespace {

using drune_test::bytes_of;
namespace fs = std::filesystem;

class DruneProgram : public ::testing::Test {
protected:
    // Expects the drune binary under DRUNE_BIN_DIR. Each SetUp makes a fresh directory named by
    // process id and a counter, so parallel processes, or a SetUp called again within one test,
    // never share files. It then writes the sine table, the three fonts, a map and the galaxy
    // file.
    void SetUp() override {
        drune_ = fs::path(DRUNE_BIN_DIR) / "drune";
        ASSERT_TRUE(fs::exists(drune_)) << drune_;
        static int n = 0;
        root_ =
            drune_test::scratch_root() / ("drune-program-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::create_directories(root_);
        write("PACS/DUM_SINE.BIN", bytes_of(testdata::sine_file()));
        for (auto font : {testdata::GameFont::Large12x22, testdata::GameFont::Medium7x12, testdata::GameFont::Small})
            write(std::string("PACS/") + testdata::game_font_name(font), bytes_of(testdata::game_font(font)));
        write("MAP.KLV", "first map");
        write("PACS/STARS.DAT", bytes_of(testdata::galaxy_file(testdata::demo_galaxy())));
    }
    void TearDown() override {
        std::error_code ec;
        // Errors are ignored, so a directory that is already gone does not fail the test.
        fs::remove_all(root_, ec);
    }

    void write(const std::string& relative, const std::string& bytes) {
        fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Runs drune headless in the game directory; the status, and stdout in `out`.
    int run(const std::vector<std::string>& args = {}) {
        // Runs through the shell: cd into the game directory, set DRUNE_HOST=headless for this
        // command only, single-quote each argument, and send stdout and stderr to files.
        std::string command = "cd '" + root_.string() + "' && DRUNE_HOST=headless '" + drune_.string() + "'";
        for (const std::string& a : args) command += " '" + a + "'";
        command += " > '" + (root_ / "stdout.txt").string() + "' 2> '" + (root_ / "stderr.txt").string() + "'";
        int status = std::system(command.c_str());
        std::ifstream in(root_ / "stdout.txt", std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), {});
        fs::remove(root_ / "stdout.txt");
        // Returns the exit code, or -1 when the program did not exit normally, for instance when
        // killed by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A file receives the farewell as UTF-8, as a user's log does.
    std::string farewell() const { return "\nСпасибо за игру в Kelva Drune. \n"; }

    fs::path drune_, root_;
    std::string out;
};

// The actor store MONSDATA.TMP must be deleted even though start-up fails.
TEST_F(DruneProgram, AStartUpThatReachesTheMissingStartPictureNamesItAndDeletesTheActorStore) {
    write("MONSDATA.TMP", "actors");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(out, drune_test::start_picture_missing());
    EXPECT_FALSE(fs::exists(root_ / "MONSDATA.TMP"));
}

// Messages name files with DOS backslashes. 'VARG\towers' has 11 characters against a map-name
// limit of 10, and 'SHAALTEXTU' has 10 against a texture-set limit of 9.
TEST_F(DruneProgram, EachFailureBeforeTheGamePrintsItsLinesAndEndsWithStatusOne) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* remove;
        std::string lines;
    } cases[] = {
        {"no sine table", {}, "PACS/DUM_SINE.BIN", "\n'PACS\\DUM_SINE.BIN' not found.\n"},
        {"no font", {}, "PACS/f_7X12.PRF", "\nFailed to load file 'PACS\\f_7X12.PRF'.\n"},
        {"no map", {}, "MAP.KLV", "\nMap file MAP.KLV not found.\n"},
        {"no deck map", {"VARG\\tower"}, nullptr, "\nMap file SPAM\\VARG\\tower.KLV not found.\n"},
        {"long map name", {"VARG\\towers"}, nullptr, "\nThe map name 'VARG\\towers' is too long: at most 10 characters.\n"},
        {"long texture name", {"VARG\\tower", "SHAALTEXTU"}, nullptr,
         "\nThe texture set name 'SHAALTEXTU' is too long: at most 9 characters.\n"},
    };
    // TearDown and SetUp around each case give it a fresh directory, since a case may remove one
    // file.
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        if (c.remove) fs::remove(root_ / c.remove);
        EXPECT_EQ(run(c.args), 1) << c.name;
        EXPECT_EQ(out, c.lines) << c.name;
    }
}

// A map under SPAM with no galaxy file gets as far as the missing start picture.
TEST_F(DruneProgram, ADeckMapFromASubFolderAndNoGalaxy) {
    write("SPAM/VARG/TOWER.KLV", "deck");
    fs::remove(root_ / "PACS/STARS.DAT");
    EXPECT_EQ(run({"VARG\\tower", "SHAALTEX"}), 1);
    EXPECT_EQ(out, drune_test::start_picture_missing());
}

TEST_F(DruneProgram, AGalaxyTooLargeIsRefusedWithOneLine) {
    // A zero-filled file one byte longer than 4 + 44 * 255 bytes.
    write("PACS/STARS.DAT", std::string(4 + 44 * 255 + 1, '\0'));
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(out, "\nThe galaxy file PACS\\STARS.DAT cannot be used: too large.\n");
}

}  // namespace
