/*
 * Implements the SDL test fixture. SetUp starts the real platform over the SDL backend for each
 * test, and TearDown shuts it down and deletes the per-process scratch folder that tempPath fills.
 * Screen holds a 640 x 480 RGBA copy read back by screen() or window(), and count and savePng work
 * on that buffer. The push helpers put made-up key and mouse events on SDL's queue, addressed to
 * the backend's window.
 */
#include "sdl_fixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace pf::test {

// The rectangle is half-open, so (200, 300, 260, 340) tests 60 x 40 = 2400 pixels; at() does no
// bounds check, so the rectangle must lie inside the screen.
int Screen::count(int x1, int y1, int x2, int y2, Rgb c, int tolerance) const {
  int n = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) {
      const Rgb p = at(x, y);
      if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
          std::abs(p.b - c.b) <= tolerance)
        ++n;
    }
  return n;
}

bool Screen::savePng(const std::string& path) const {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The surface uses the pixel buffer in place, four bytes per pixel per row, and is freed before
  // returning.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(rgba.data()), SCREEN_W, SCREEN_H, 32, SCREEN_W * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

bool hasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

void SdlPlatform::SetUp() {
  if (!hasDisplay()) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
  installSdlBackend();
  backend = sdlBackend();
  ASSERT_NE(backend, nullptr);
  setWindowCaption("Dorvane");
  setWindowedMode(true);
  ASSERT_EQ(start(), 0) << "the SDL backend did not start: " << SDL_GetError();
}

void SdlPlatform::TearDown() {
  // backend stays null when SetUp skipped for lack of a display.
  if (backend) shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(scratchDir(), ignored);
}

Screen SdlPlatform::screen() {
  Screen s;
  EXPECT_TRUE(backend->readScreen(s.rgba));
  return s;
}

Screen SdlPlatform::window() {
  Screen s;
  int w = 0, h = 0;
  EXPECT_TRUE(backend->windowPicture(s.rgba, w, h));
  EXPECT_EQ(w, SCREEN_W);
  EXPECT_EQ(h, SCREEN_H);
  // A picture of the wrong size is replaced by a black one of the expected size, so at() and
  // count() stay inside the buffer.
  if (s.rgba.size() != size_t(SCREEN_W) * SCREEN_H * 4) s.rgba.assign(size_t(SCREEN_W) * SCREEN_H * 4, 0);
  return s;
}

void SdlPlatform::pushKey(SDL_Scancode scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = backend->windowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  SDL_PushEvent(&e);
}

void SdlPlatform::pushMotion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = backend->windowId();
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  SDL_PushEvent(&e);
}

void SdlPlatform::pushButton(uint8_t button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = backend->windowId();
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

std::filesystem::path SdlPlatform::scratchDir() {
  // The process id keeps test processes running at once out of each other's files.
  return std::filesystem::temp_directory_path() / ("dorvane_sdl_" + std::to_string(getpid()));
}

std::string SdlPlatform::tempPath(const std::string& name) {
  std::filesystem::create_directories(scratchDir());
  return (scratchDir() / name).string();
}

std::string SdlPlatform::screenshotPath(const std::string& name) {
  return std::string(DORVANE_BINARY_DIR) + "/screenshots/" + name;
}

}  // namespace pf::test
