// The demo generator's folder: the same program writes the same bytes every
// time, the disc image included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every file under the folder, by its path inside it, with its bytes.
std::map<std::string, std::string> files_of(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), folder).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The folder named by its whole path, or relative to the current folder.
fs::path write_demo(const std::string& name, bool relative = false) {
    const fs::path folder = fs::path(DRUNE_TEST_OUTPUT_DIR) / name;
    fs::remove_all(folder);
    const std::string program = std::string("\"") + DRUNE_DEMO_PROGRAM + "\" ";
    const std::string command = relative ? "cd \"" + std::string(DRUNE_TEST_OUTPUT_DIR) + "\" && " + program + name
                                         : program + "\"" + folder.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return folder;
}

TEST(DemoFolderTest, TwoRunsWriteTheSameBytesInEveryFile) {
    const auto first = files_of(write_demo("demo-first"));
    const auto second = files_of(write_demo("demo-second", true));
    ASSERT_TRUE(first.contains("CD/KELVA.ISO"));
    ASSERT_TRUE(first.contains("CD/KELVA.BIN") && first.contains("CD/KELVA-BIN.CUE"));
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        const auto other = second.find(name);
        ASSERT_NE(other, second.end()) << name << " is missing from the second run";
        EXPECT_TRUE(bytes == other->second) << name << " differs between the two runs";
    }
}

}  // namespace
