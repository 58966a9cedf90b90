// A fresh folder in the build tree for one test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testdata/bytes.h"

class Scratch {
public:
    // The folder is named from the suite, the test and the process id, so tests running in
    // parallel processes never share one; leftovers from a run under the same name are removed
    // first.
    Scratch() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::path(COMPANION_SCRATCH) /
                (std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Scratch() {
        // The non-throwing overload is used because a destructor that throws during unwinding
        // would terminate the test run.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // With no bytes given, an empty file is written.
    void write(const std::string& name, const std::vector<uint8_t>& bytes = {}) const {
        testdata::write_file(path_ / name, bytes);
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};
