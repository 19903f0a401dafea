// The real platform over the SDL backend, started for each test and shut
// down after it, with a private scratch folder and screen-reading helpers.
// Needs a display (the test command runs under Xvfb); without one at all
// the windowed tests are skipped.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace pf::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A 640 x 480 RGBA picture, top row first.
struct Screen {
  std::vector<uint8_t> rgba;
  Rgb at(int x, int y) const {
    const size_t i = (size_t(y) * SCREEN_W + size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  int brightness(int x, int y) const {
    const Rgb c = at(x, y);
    return c.r + c.g + c.b;
  }
  // Pixels in the rectangle whose colour is within `tolerance` of `c`.
  int count(int x1, int y1, int x2, int y2, Rgb c, int tolerance = 0) const;
  bool savePng(const std::string& path) const;
};

bool hasDisplay();

class SdlPlatform : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Screen screen();  // what the screen target holds now
  // The last picture sent to the window (needs backend->captureWindow(true)
  // first); the window must still be 640 x 480.
  Screen window();
  void pushKey(SDL_Scancode scancode, bool down);
  void pushMotion(int x, int y, int dx, int dy);
  void pushButton(uint8_t button, bool down);

  static std::filesystem::path scratchDir();
  static std::string tempPath(const std::string& name);
  static std::string screenshotPath(const std::string& name);

  SdlBackend* backend = nullptr;
};

}  // namespace pf::test
