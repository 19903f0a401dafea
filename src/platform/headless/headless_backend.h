// The backend for tests and the simulator: no window, no device. Input comes
// from calls or from events scheduled on the platform clock; every draw call
// is recorded with its arguments and its draw target; sleeps and waits return
// at once in real time while the platform clock advances as usual.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace pf {

struct DrawRecord {
  enum class Kind { Clear, Image, Rect, Circle, Text, Model, Camera, Light };
  Kind kind = Kind::Clear;
  DrawTarget target = DrawTarget::Back;
  int handle = -1;                  // image or model
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // rectangle corners; circle: x1, y1, radius in x2
  Color color;
  int textSize = 0;
  std::string text;
  Vec3 a, b;                        // model position / camera eye+target / light position
};

struct InputEvent {
  enum class Type { KeyDown, KeyUp, MouseTo, MouseBy, ButtonDown, ButtonUp, PadDown, PadUp, Close };
  int64_t atTicks = 0;              // platform clock (1/3000 s); applied once reached
  Type type = Type::KeyDown;
  int code = 0;                     // key code or mouse button bit
  int x = 0, y = 0;
};

class HeadlessBackend : public Backend {
 public:
  // ---- input, applied at the next pump or refresh
  void setKey(int code, bool down);
  void setMouseButtons(int bits) { device_.mouseButtons = bits; }
  void setMouse(int x, int y) { device_.mouseX = x; device_.mouseY = y; }
  void moveMouse(int dx, int dy) { device_.mouseX += dx; device_.mouseY += dy; }
  void setPad(bool down) { device_.padButton = down; }
  void requestClose() { device_.closeRequested = true; }
  void releaseAll();
  void schedule(const InputEvent& e);  // kept sorted by time, stable
  bool scheduleEmpty() const { return next_ >= events_.size(); }
  int64_t lastScheduledTicks() const;

  // ---- observation
  std::function<void()> onPresent;  // after every present (the frame's records are complete)
  std::function<void()> onPoll;     // at every pump and refresh, before input is copied
  const std::vector<DrawRecord>& frame() const { return frame_; }           // since the last present
  const std::vector<DrawRecord>& presented() const { return presented_; }   // the last presented frame
  const std::vector<DrawRecord>& front() const { return front_; }           // front-buffer draws since the last present
  std::vector<std::string> texts(const std::vector<DrawRecord>& list) const;
  const std::vector<std::string>& soundsSincePresent() const { return sounds_; }
  int64_t presentCount() const { return presents_; }
  bool cursorVisible() const { return cursorVisible_; }
  DrawTarget drawTarget() const { return target_; }

  // ---- Backend
  int start(const std::string& caption, bool windowed) override;
  void shutdown() override {}
  void pumpMessages(InputState& in) override;
  void refreshInput(InputState& in) override;
  void present() override;
  void sleepRealMs(int) override {}
  void setDrawTarget(DrawTarget t) override { target_ = t; }
  void clearScreen() override;
  void drawImage(int image, int x1, int y1, int x2, int y2) override;
  void drawRect(int x1, int y1, int x2, int y2, Color c) override;
  void drawCircle(int x, int y, int radius, Color c) override;
  void drawText(int x, int y, const std::string& utf8, Color c, int size) override;
  void drawModel(int model) override;
  void setCamera(Vec3 eye, Vec3 target) override;
  void setPointLight(Vec3 position, float range, float a0, float a1, float a2) override;
  void setCursorVisible(bool visible) override { cursorVisible_ = visible; }
  void setMousePosition(int x, int y, InputState& in) override;
  void submitAudio(const float*, int) override {}
  void onSoundStarted(int sound, const std::string& path) override { sounds_.push_back(path); }

  std::string caption;

 private:
  void applyDueEvents();
  void copyInput(InputState& in, bool reportClose);
  void record(DrawRecord r);

  InputState device_;
  std::vector<InputEvent> events_;
  size_t next_ = 0;
  std::vector<DrawRecord> frame_, presented_, front_;
  std::vector<std::string> sounds_;
  int64_t presents_ = 0;
  bool cursorVisible_ = true;
  DrawTarget target_ = DrawTarget::Back;
};

// Installs a fresh headless backend as the platform's backend and returns it.
HeadlessBackend& installHeadless();

}  // namespace pf
