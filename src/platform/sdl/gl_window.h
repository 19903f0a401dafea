// The SDL window with its OpenGL 3.3 core context. Opening either works
// completely or leaves nothing behind (no window shown, SDL video shut).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pf::sdl {

// The size X shows `window` at (false on other displays). Without a window
// manager a full-screen window keeps the size it had, whatever SDL
// announces: a picture fitted to SDL's size would show cropped and enlarged.
bool x11WindowSize(SDL_Window* window, int& w, int& h);

class GlWindow {
 public:
  ~GlWindow();
  // 640 x 480 points, resizable, high-DPI aware; hidden until show().
  // `windowed` false: full screen at the desktop's resolution.
  bool open(const std::string& caption, bool windowed, std::string& error);
  void show();
  void close();

  SDL_Window* window() const { return window_; }
  // Desktop full screen (the screen stays letterboxed) or back to a window.
  void setFullscreen(bool on);
  bool fullscreen() const;
  void drawableSize(int& w, int& h) const;  // pixels
  void swap();
  // The window's back buffer as it is about to be swapped in: RGBA, top
  // row first, drawable pixels.
  void readBack(std::vector<uint8_t>& rgba, int& w, int& h) const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool video_ = false;
  int windowedW_ = SCREEN_W, windowedH_ = SCREEN_H;  // size to return to from full screen
};

}  // namespace pf::sdl
