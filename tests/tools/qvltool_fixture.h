/*
 * Gives each test its own scratch folder under the system temp directory, emptied before the test
 * and removed after it. Run calls a command function with the given arguments and catches what it
 * prints, normal output in out_ and errors in err_, so a test can check exit codes and printed
 * text together.
 */
#pragma once
// A scratch folder of the test's own, and a command run with its output caught.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/qvltool/command.h"

namespace qvl::tool {

class QvlTool : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name joins the run's random seed and the test's name, so no two tests of a
        // run share a folder; it is removed first in case an earlier run left one behind.
        dir_ =
            std::filesystem::temp_directory_path() /
            ("qvltool_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }

    int Run(int (*command)(std::span<const std::string>, const Streams&),
            std::vector<std::string> args) {
        // Both streams are emptied first, so a test's checks after each Run see only what that one
        // command printed.
        out_.str({});
        err_.str({});
        return command(args, Streams{out_, err_});
    }

    std::filesystem::path dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

} // namespace qvl::tool
