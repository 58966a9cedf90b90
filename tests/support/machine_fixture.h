// A fresh PC on the headless host, with an empty game directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/host/headless.h"
#include "pc/machine.h"
#include "support/scratch.h"

namespace drune_test {

// Each test boots a headless PC in SetUp and, in TearDown, shuts it down and deletes its game
// folder. A test that needs another memory layout or a disc can call boot itself with `cd_sheet_`
// set first.
class MachineTest : public ::testing::Test {
protected:
    void SetUp() override { boot(pc::MemoryConfig{}); }
    void TearDown() override {
        pc::shutdown();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void boot(const pc::MemoryConfig& memory) {
        // The folder is made only on the first boot of a test, so later boots in the same test
        // reuse it and find the files written before.
        if (root_.empty()) {
            // The process id plus a counter private to this process keeps the folder names apart.
            // This holds both for tests run in separate processes and for tests run one after
            // another in the same process.
            root_ = drune_test::scratch_root() /
                    ("drune-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
            std::filesystem::create_directories(root_);
        }
        auto host = std::make_unique<pc::HeadlessHost>();
        // The host moves into pc::boot, and `host_` keeps a plain pointer so the test can still
        // reach it.
        host_ = host.get();
        pc::Config config;
        config.memory = memory;
        config.root = root_;
        config.cd_sheet = cd_sheet_;
        pc::boot(config, std::move(host));
    }

    void write(const std::string& relative, const std::string& bytes) {
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        // The parent folders are made first, so `relative` may name a file inside subfolders that
        // do not exist yet.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string read(const std::string& relative) {
        std::ifstream in(root_ / relative, std::ios::binary);
        // A missing file gives an empty string, because the failed stream yields no characters.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& relative) { return std::filesystem::exists(root_ / relative); }

    static int& counter() {
        static int n = 0;
        return n;
    }

    std::filesystem::path root_;
    std::filesystem::path cd_sheet_;  // the disc the next boot puts into the drive; empty: none
    pc::HeadlessHost* host_ = nullptr;
};

}  // namespace drune_test
