/*
 * Runs the built drune_campaign program as a shell child in a fresh directory for each test and
 * checks its exit status, stdout and stderr. SetUp finds the binary and makes a directory with a
 * PACS subfolder, where write_galaxy puts STARS.DAT. run() starts the program from inside that
 * directory with both output streams sent to files, then reads them back into out and err.
 * TearDown deletes the directory. The tests cover repeatable output for fixed options, a saved PNG
 * picture, and refusals that end with status 2.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/png_file.h"
#include "testdata/galaxy.h"

namespace {

namespace fs = std::filesystem;

// drune_campaign run in a game directory of its own under the build tree.
class CampaignProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // DRUNE_BIN_DIR and DRUNE_TEST_OUTPUT_DIR are macros that must be defined when this test
        // is compiled.
        program_ = fs::path(DRUNE_BIN_DIR) / "drune_campaign";
        ASSERT_TRUE(fs::exists(program_)) << program_;
        // The process id keeps separate test processes apart, and the static counter keeps the
        // tests of one process apart. For example, pid 4120 gives campaign-program-4120-0 and then
        // campaign-program-4120-1.
        static int n = 0;
        root_ = fs::path(DRUNE_TEST_OUTPUT_DIR) /
                ("campaign-program-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        // create_directories also makes root_ itself. run() starts the program in root_, so its
        // relative path PACS/STARS.DAT resolves to this folder.
        fs::create_directories(root_ / "PACS");
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing during teardown.
        fs::remove_all(root_, ec);
    }
    void write_galaxy(const std::vector<uint8_t>& bytes) {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before the next run() reads it.
        std::ofstream(root_ / "PACS/STARS.DAT", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // A missing file leaves the stream failed, and the result is then an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The status; stdout in out, stderr in err.
    int run(const std::string& args) {
        // Only the directory and the program path are quoted. args is pasted in as it stands, so a
        // caller passing a path quotes it itself, as the refusal test does.
        std::string command =
            "cd '" + root_.string() + "' && '" + program_.string() + "' " + args + " > out.txt 2> err.txt";
        int status = std::system(command.c_str());
        out = slurp(root_ / "out.txt");
        err = slurp(root_ / "err.txt");
        // A program ended by a signal gives -1, which never matches the 0 or 2 the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path program_, root_;
    std::string out, err;
};

TEST_F(CampaignProgram, TheSameOptionsGiveTheSameOutputEveryRun) {
    write_galaxy(testdata::galaxy_file(testdata::demo_galaxy()));
    ASSERT_EQ(run("--seed 2 --map 400 --travel 80 --bridge 50"), 0) << err;
    std::string first = out;
    // rfind with position 0 returning 0 means first starts with this text.
    EXPECT_EQ(first.rfind("campaign: hero in 94 ", 0), 0u) << first;
    EXPECT_NE(first.find("hero: system 80 "), std::string::npos) << first;
    EXPECT_NE(first.find("call 23: arrived at 38 "), std::string::npos) << first;
    ASSERT_EQ(run("--seed 2 --map 400 --travel 80 --bridge 50"), 0) << err;
    // The whole stdout of the second run must match the first run byte for byte.
    EXPECT_EQ(out, first);
}

TEST_F(CampaignProgram, APictureIsSavedAtBothScales) {
    write_galaxy(testdata::galaxy_file(testdata::demo_galaxy()));
    ASSERT_EQ(run("--picture 70 pic.png"), 0) << err;
    EXPECT_EQ(out, "");
    int width = 0, height = 0;
    auto pixels = read_png((root_ / "pic.png").string(), width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_NE(pixels[172 * 640 + 320], 0u);  // the big picture's star
    EXPECT_NE(pixels[400 * 640 + 320], 0u);  // the small one's
}

TEST_F(CampaignProgram, MissingOrBadGalaxiesAndBadOptionsAreRefused) {
    EXPECT_EQ(run(""), 2);
    EXPECT_NE(err.find("PACS\\STARS.DAT"), std::string::npos) << err;
    EXPECT_EQ(out, "");
    // The file is one byte longer than 4 + 44 * 255, and the program must reject it as too large.
    write_galaxy(std::vector<uint8_t>(4 + 44 * 255 + 1, 0));
    EXPECT_EQ(run(""), 2);
    EXPECT_NE(err.find("PACS\\STARS.DAT refused: too large"), std::string::npos) << err;
    write_galaxy(testdata::galaxy_file(testdata::demo_galaxy()));
    EXPECT_EQ(run("--travel 95"), 2);
    // The demo galaxy's systems run from 0 to 94, so 95 is one past the end.
    EXPECT_NE(err.find("--travel wants a system from 0 to 94"), std::string::npos) << err;
    // --map given with no value after it.
    EXPECT_EQ(run("--map"), 2);
    EXPECT_EQ(run("--what"), 2);
    EXPECT_NE(err.find("usage: drune_campaign"), std::string::npos) << err;
    // The folder does not exist, so saving the picture fails.
    EXPECT_EQ(run("--picture 3 '" + (root_ / "no/such/folder/p.png").string() + "'"), 2);
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
}

}  // namespace
