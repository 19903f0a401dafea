// What a backend supplies to the game library. The SDL backend (the real
// game) and the headless backend (tests, simulator) each implement this once;
// the program picks one at start-up with installBackend().
//
// Backends only move raw state: they fill InputState and draw what they are
// told. Time, waits, sound mixing and every game-visible answer live in the
// shared core, so both backends give the same game for the same input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace pf {

struct InputState {
  bool keys[256] = {};      // physical keys, by KeyCode numbering
  bool padKeys[256] = {};   // game key codes held through a game controller
  int mouseX = 320, mouseY = 240;
  int mouseButtons = 0;     // MOUSE_LEFT | MOUSE_RIGHT
  bool padButton = false;   // any game-controller button
  bool closeRequested = false;
  bool focusLost = false;   // the window lost focus since the last copy (taken by the facade)
  bool minimized = false;   // the window is minimised: sound holds still
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Window and frames.
  virtual int start(const std::string& caption, bool windowed) = 0;  // 0 ok, -1 failure
  virtual void shutdown() = 0;
  // Reads pending events into `in`. Sets in.closeRequested on a close request.
  virtual void pumpMessages(InputState& in) = 0;
  // Refreshes held keys/buttons/mouse without consuming a close request.
  virtual void refreshInput(InputState& in) = 0;
  // Shows the back buffer. The SDL backend waits for the next 1/60 s tick.
  virtual void present() = 0;
  // Blocks for real time (SDL) or returns at once (headless).
  virtual void sleepRealMs(int ms) = 0;
  // Show one presented frame in `factor` (fast replays); headless shows none anyway.
  virtual void setFastForward(int factor) {}

  // Drawing, in call order, into the current target.
  virtual void setDrawTarget(DrawTarget target) = 0;
  virtual void clearScreen() = 0;
  virtual void drawImage(int image, int x1, int y1, int x2, int y2) = 0;
  virtual void drawRect(int x1, int y1, int x2, int y2, Color c) = 0;
  virtual void drawCircle(int x, int y, int radius, Color c) = 0;
  virtual void drawText(int x, int y, const std::string& utf8, Color c, int size) = 0;
  virtual void drawModel(int model) = 0;
  virtual void setCamera(Vec3 eye, Vec3 target) = 0;
  virtual void setPointLight(Vec3 position, float range, float a0, float a1, float a2) = 0;

  // Cursor.
  virtual void setCursorVisible(bool visible) = 0;
  virtual void setMousePosition(int x, int y, InputState& in) = 0;

  // Mixed audio for the time the platform clock just advanced:
  // `frames` stereo frames at 44100 Hz, interleaved float L/R in -1..1.
  virtual void submitAudio(const float* interleaved, int frames) = 0;

  // Called by the core after a sound playback starts (for traces).
  virtual void onSoundStarted(int sound, const std::string& path) {}

  // Desktop full screen after start(); a backend without a window just
  // remembers the choice.
  virtual void setFullscreen(bool on) { fullscreen_ = on; }
  virtual bool fullscreen() const { return fullscreen_; }
  // What the game-controller controls mean (see platform.h).
  virtual void setPadLayout(PadLayout) {}

 protected:
  bool fullscreen_ = false;
};

// Installs the backend used by every platform operation. Call before start().
void installBackend(std::unique_ptr<Backend> backend);
Backend* currentBackend();

}  // namespace pf
