/*
 * Implements the Backend without a device. Input lives in device_, which the setters change
 * directly or scheduled events change. Each pump or refresh runs onPoll, applies every event whose
 * time has come and copies device_ into the game's InputState. Each draw call becomes a DrawRecord
 * tagged with the current target. present() moves the frame's records to presented_, counts the
 * present, runs onPresent and then empties the front-buffer and sound lists. Events are consumed
 * by advancing next_, so applied events stay in events_.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>

#include "platform/core/base/context.h"
#include "platform/platform.h"

namespace pf {

HeadlessBackend& installHeadless() {
  auto backend = std::make_unique<HeadlessBackend>();
  HeadlessBackend& ref = *backend;
  // The reference is taken before ownership moves into the platform; the object itself does not
  // move.
  installBackend(std::move(backend));
  return ref;
}

void HeadlessBackend::setKey(int code, bool down) {
  // Codes outside 0..255 are ignored.
  if (code >= 0 && code < 256) device_.keys[code] = down;
}

void HeadlessBackend::releaseAll() {
  // A pending close request survives this.
  for (bool& k : device_.keys) k = false;
  device_.mouseButtons = 0;
  device_.padButton = false;
}

void HeadlessBackend::schedule(const InputEvent& e) {
  // The search starts at next_, so applied events are never reordered. upper_bound puts a new
  // event after any others with the same tick, so events at equal times apply in the order they
  // were scheduled.
  auto pos = std::upper_bound(events_.begin() + long(next_), events_.end(), e,
                              [](const InputEvent& a, const InputEvent& b) { return a.atTicks < b.atTicks; });
  events_.insert(pos, e);
}

int64_t HeadlessBackend::lastScheduledTicks() const {
  // This counts applied events too, since they stay in the list.
  return events_.empty() ? 0 : events_.back().atTicks;
}

void HeadlessBackend::applyDueEvents() {
  const int64_t now = context().clockTicks;
  // One call applies, in order, every event at or before the clock. Example: with events at ticks
  // 100, 100 and 250 and the clock at 120, the first two apply.
  while (next_ < events_.size() && events_[next_].atTicks <= now) {
    const InputEvent& e = events_[next_++];
    switch (e.type) {
      case InputEvent::Type::KeyDown: setKey(e.code, true); break;
      case InputEvent::Type::KeyUp: setKey(e.code, false); break;
      case InputEvent::Type::MouseTo: setMouse(e.x, e.y); break;
      case InputEvent::Type::MouseBy: moveMouse(e.x, e.y); break;
      // Button codes are bits: down sets them and up clears them, leaving other buttons as they
      // were.
      case InputEvent::Type::ButtonDown: device_.mouseButtons |= e.code; break;
      case InputEvent::Type::ButtonUp: device_.mouseButtons &= ~e.code; break;
      case InputEvent::Type::PadDown: device_.padButton = true; break;
      case InputEvent::Type::PadUp: device_.padButton = false; break;
      case InputEvent::Type::Close: device_.closeRequested = true; break;
    }
  }
}

void HeadlessBackend::copyInput(InputState& in, bool reportClose) {
  if (onPoll) onPoll();
  applyDueEvents();
  std::copy(std::begin(device_.keys), std::end(device_.keys), std::begin(in.keys));
  in.mouseX = device_.mouseX;
  in.mouseY = device_.mouseY;
  in.mouseButtons = device_.mouseButtons;
  in.padButton = device_.padButton;
  // Close is only ever set, never cleared here, so once requested every later pump and refresh
  // reports it.
  if (device_.closeRequested && reportClose) in.closeRequested = true;
}

int HeadlessBackend::start(const std::string& cap, bool) {
  caption = cap;
  return 0;
}

void HeadlessBackend::pumpMessages(InputState& in) { copyInput(in, true); }

// A close request is seen by waits too; it stays pending for the next pump.
void HeadlessBackend::refreshInput(InputState& in) { copyInput(in, true); }

void HeadlessBackend::present() {
  // frame_ is cleared after the move, so the next frame starts empty.
  presented_ = std::move(frame_);
  frame_.clear();
  ++presents_;
  // The callback sees this frame's front-buffer draws and sounds before they are cleared.
  if (onPresent) onPresent();
  front_.clear();
  sounds_.clear();
}

void HeadlessBackend::record(DrawRecord r) {
  // The target is stamped when the call is recorded. Front-buffer draws go into both front_ and
  // the frame.
  r.target = target_;
  if (target_ == DrawTarget::Front) front_.push_back(r);
  frame_.push_back(std::move(r));
}

// A default DrawRecord is of kind Clear.
void HeadlessBackend::clearScreen() { record(DrawRecord{}); }

void HeadlessBackend::drawImage(int image, int x1, int y1, int x2, int y2) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Image;
  r.handle = image;
  r.x1 = x1; r.y1 = y1; r.x2 = x2; r.y2 = y2;
  record(r);
}

void HeadlessBackend::drawRect(int x1, int y1, int x2, int y2, Color c) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Rect;
  r.x1 = x1; r.y1 = y1; r.x2 = x2; r.y2 = y2;
  r.color = c;
  record(r);
}

void HeadlessBackend::drawCircle(int x, int y, int radius, Color c) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Circle;
  r.x1 = x; r.y1 = y; r.x2 = radius;
  r.color = c;
  record(r);
}

void HeadlessBackend::drawText(int x, int y, const std::string& utf8, Color c, int size) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Text;
  r.x1 = x; r.y1 = y;
  r.color = c;
  r.textSize = size;
  r.text = utf8;
  record(r);
}

void HeadlessBackend::drawModel(int model) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Model;
  r.handle = model;
  // The model's position is read at draw time through the platform.
  r.a = modelPosition(model);
  record(r);
}

void HeadlessBackend::setCamera(Vec3 eye, Vec3 target) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Camera;
  r.a = eye;
  r.b = target;
  record(r);
}

// Only the position is recorded; range and attenuation are dropped.
void HeadlessBackend::setPointLight(Vec3 position, float, float, float, float) {
  DrawRecord r;
  r.kind = DrawRecord::Kind::Light;
  r.a = position;
  record(r);
}

// The game's InputState is untouched; the new position reaches it at the next pump or refresh.
void HeadlessBackend::setMousePosition(int x, int y, InputState&) { setMouse(x, y); }

std::vector<std::string> HeadlessBackend::texts(const std::vector<DrawRecord>& list) const {
  std::vector<std::string> out;
  for (const DrawRecord& r : list)
    if (r.kind == DrawRecord::Kind::Text) out.push_back(r.text);
  return out;
}

}  // namespace pf
