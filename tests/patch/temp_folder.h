// A fresh game directory for one test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testdata/bytes.h"
#include "vcl/files.h"
#include "support/scratch.h"

// Gives one test its own empty game directory under the scratch root, named from the running
// test's suite, its name and the process id. Anything left at that path is removed before the
// folder is made, and the destructor deletes the whole tree again. The helpers read, write and
// check files by names relative to that folder. The constructor asks gtest for the current test,
// so an object is built inside a running test.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = drune_test::scratch_root() / ("kd_patch_" + std::string(info->test_suite_name()) + "_" + info->name() +
                                              "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        // Owner permissions are added back first, so a test that made the folder read-only still
        // lets remove_all delete it; every error here goes into the ignored code instead of
        // throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        testdata::write_file(path_ / name, bytes);
    }
    std::vector<uint8_t> read(const std::string& name) const { return vcl::ReadFileBytes(path_ / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};
