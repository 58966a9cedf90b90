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

std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The play command writes the demo folder again on every start: a slot that
// holds a file (it may be the player's own game) keeps it, and only the empty
// slots get the demo's saves.
TEST(DemoFolderTest, ASecondRunWritesSavesOnlyIntoEmptySlots) {
    const fs::path folder = write_demo("demo-again");
    const fs::path saves = folder / "OLD_ONES";
    const std::string demo_damaged = bytes_of(saves / "KLVSAVE5.SAV");
    ASSERT_EQ(demo_damaged.size(), bytes_of(saves / "KLVSAVE0.SAV").size() / 2);

    struct Slot {
        const char* demo_name;  // the name the demo gives the slot's file
        const char* file;       // the player's file
        const char* player;     // what it holds; null: the player deleted it
    } slots[] = {
        {"KLVSAVE0.SAV", "KLVSAVE0.SAV", "the player's game over the planet base"},
        {"KLVSAVE1.SAV", "klvsave1.sav", "the player's game under a name in lower case"},
        {"KLVSAVE4.SAV", "KLVSAVE4.SAV", "the player's game in a slot the demo leaves empty"},
        {"KLVSAVE5.SAV", "KLVSAVE5.SAV", nullptr},
    };
    for (const Slot& slot : slots) {
        fs::remove(saves / slot.demo_name);
        if (slot.player) std::ofstream(saves / slot.file, std::ios::binary) << slot.player;
    }
    const std::string program = std::string("\"") + DRUNE_DEMO_PROGRAM + "\" \"" + folder.string() + "\"";
    ASSERT_EQ(std::system(program.c_str()), 0);

    for (const Slot& slot : slots) {
        if (!slot.player) {
            EXPECT_EQ(bytes_of(saves / slot.file), demo_damaged) << slot.file << " is not the demo's again";
            continue;
        }
        EXPECT_EQ(bytes_of(saves / slot.file), slot.player) << slot.file;
        if (std::string(slot.file) != slot.demo_name) {
            EXPECT_FALSE(fs::exists(saves / slot.demo_name)) << "a demo save beside the player's " << slot.file;
        }
    }
    EXPECT_GT(fs::file_size(saves / "KLVSAVE2.SAV"), 0u) << "the demo's save in a slot the player left alone";
}

}  // namespace
