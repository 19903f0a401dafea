// The real game's backend: an SDL2 window with OpenGL 3.3 drawing, SDL
// input and an SDL audio device. See docs/renderer.md for the picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/gl_backend.h"

namespace pf {

namespace sdl {
class GlWindow;
class SdlInput;
class AudioDevice;
class FramePacer;
}  // namespace sdl

class SdlBackend : public GlBackend {
 public:
  SdlBackend();
  ~SdlBackend() override;

  int start(const std::string& caption, bool windowed) override;
  void shutdown() override;
  void pumpMessages(InputState& in) override;
  void refreshInput(InputState& in) override;
  void present() override;
  void sleepRealMs(int ms) override;
  void setCursorVisible(bool visible) override;
  void setMousePosition(int x, int y, InputState& in) override;
  void submitAudio(const float* interleaved, int frames) override;
  void setFullscreen(bool on) override;
  bool fullscreen() const override;
  void setPadLayout(PadLayout layout) override;

  // ---- for tests, tools and the benchmark
  // The screen as it stands (pending draws included): 640 x 480 RGBA,
  // top row first. False when not started.
  bool readScreen(std::vector<uint8_t>& rgba);
  // Keeps a copy of every picture as it is sent to the window (tests).
  void captureWindow(bool on) { capture_ = on; }
  // The last picture sent to the window: RGBA top row first, drawable
  // pixels (letterbox included). False before the first one.
  bool windowPicture(std::vector<uint8_t>& rgba, int& w, int& h) const;
  // Off: present shows the frame at once (benchmarks).
  void setPacing(bool on) { pacing_ = on; }
  // -1: levels of detail by size on screen (the default); 0 and up: that
  // level for every model that has it (contact sheets, comparisons).
  void setLodOverride(int level);
  // GL draw calls and triangles since the last call.
  struct DrawCounts {
    int drawCalls = 0;
    int64_t triangles = 0;
  };
  DrawCounts takeDrawCounts();
  bool audioOpen() const;
  int64_t audioFramesSubmitted() const;  // frames handed to the device since start, dropped ones included
  uint32_t windowId() const;   // SDL window id, for injected events
  bool relativeMouse() const;
  size_t controllerCount() const;   // open game controllers
  // Writes the screen as it stands to a PNG; false (with `error`) on failure.
  bool writeScreenshot(const std::string& path, std::string& error);

 private:
  void showFront(bool force) override;
  void swapWindow();
  void platformKeys();           // F11, Alt+Enter and F12, after input was read

  std::unique_ptr<sdl::GlWindow> window_;
  std::unique_ptr<sdl::SdlInput> input_;
  std::unique_ptr<sdl::AudioDevice> audio_;
  std::unique_ptr<sdl::FramePacer> pacer_;
  bool pacing_ = true;
  uint64_t lastShown_ = 0;       // performance counter at the last swap
  PadLayout padLayout_ = PadLayout::Menus;
  bool capture_ = false;
  std::vector<uint8_t> captured_;
  int capturedW_ = 0, capturedH_ = 0;
};

// Makes an SdlBackend the platform's backend (call before pf::start()).
void installSdlBackend();
// The installed SdlBackend, or null when another backend is installed.
SdlBackend* sdlBackend();

}  // namespace pf
