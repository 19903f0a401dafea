// 2D drawing, model drawing, camera and light: handed to the backend in call order.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/base/context.h"
#include "platform/platform.h"

namespace pf {

namespace {
// Before start or after shutdown there is no backend to draw on, so every drawing call here is
// dropped.
Backend* drawing() {
  Context& c = context();
  return (c.backend && c.started) ? c.backend.get() : nullptr;
}
}  // namespace

void clearScreen() {
  if (Backend* b = drawing()) b->clearScreen();
}

void drawImage(int image, int x1, int y1, int x2, int y2) {
  if (image < 0) return;
  if (Backend* b = drawing()) b->drawImage(image, x1, y1, x2, y2);
}

void drawRect(int x1, int y1, int x2, int y2, Color c) {
  if (Backend* b = drawing()) b->drawRect(x1, y1, x2, y2, c);
}

void drawCircle(int x, int y, int radius, Color c) {
  if (Backend* b = drawing()) b->drawCircle(x, y, radius, c);
}

void drawText(int x, int y, const char* utf8, Color c) {
  if (!utf8) return;
  if (Backend* b = drawing()) b->drawText(x, y, utf8, c, context().textSize);
}

// Formats into a 256-byte stack buffer first.
void drawTextF(int x, int y, Color c, const char* fmt, ...) {
  if (!fmt) return;
  char small[256];
  va_list args;
  va_start(args, fmt);
  va_list copy;
  // The first vsnprintf uses up args, so the copy is what a second pass needs.
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, fmt, args);
  va_end(args);
  std::string text;
  if (n >= 0 && n < int(sizeof small)) {
    text = small;
  } else if (n >= 0) {
    text.resize(size_t(n) + 1);
    std::vsnprintf(text.data(), text.size(), fmt, copy);
    text.resize(size_t(n));
  }
  va_end(copy);
  drawText(x, y, text.c_str(), c);
}

void setTextSize(int pixels) {
  if (pixels > 0) context().textSize = pixels;
}

int textSize() { return context().textSize; }

void drawModel(int model) {
  if (model < 0) return;
  if (Backend* b = drawing()) b->drawModel(model);
}

void setCamera(Vec3 eye, Vec3 target) {
  if (Backend* b = drawing()) b->setCamera(eye, target);
}

// The light is stored even while nothing is drawing, so setLightPosition can reuse the last range
// and attenuation.
void setPointLight(Vec3 position, float range, float atten0, float atten1, float atten2) {
  Context& c = context();
  c.lightPosition = position;
  c.lightRange = range;
  c.lightAtten[0] = atten0;
  c.lightAtten[1] = atten1;
  c.lightAtten[2] = atten2;
  if (Backend* b = drawing()) b->setPointLight(position, range, atten0, atten1, atten2);
}

void setLightPosition(Vec3 position) {
  const Context& c = context();
  setPointLight(position, c.lightRange, c.lightAtten[0], c.lightAtten[1], c.lightAtten[2]);
}

}  // namespace pf
