// A started headless platform for the media tests, shut down after each,
// with a private scratch folder (ctest may run tests in parallel processes).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace pf::test {

class MediaPlatform : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = &installHeadless();
    ASSERT_EQ(start(), 0);
  }
  void TearDown() override {
    shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir(), ignored);
  }

  static std::filesystem::path scratchDir() {
    return std::filesystem::temp_directory_path() / ("dorvane_media_" + std::to_string(getpid()));
  }
  static std::string tempPath(const std::string& name) {
    std::filesystem::create_directories(scratchDir());
    return (scratchDir() / name).string();
  }

  HeadlessBackend* backend = nullptr;
};

}  // namespace pf::test
