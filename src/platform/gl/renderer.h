// Everything drawn into the screen target, in call order. 3D draws are
// queued until something 2D, a camera or light change, or the frame's end
// needs them on screen; 2D draws are batched the same way the other way
// round, so the order of the game's calls is what the screen shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/gl/batch2d.h"
#include "platform/gl/model_renderer.h"
#include "platform/gl/painter2d.h"
#include "platform/gl/screen_target.h"
#include "platform/gl/text_atlas.h"
#include "platform/gl/texture_cache.h"

namespace pf::gl {

class Renderer {
 public:
  Renderer() : models_(textures_), painter_(batch_, atlas_, textures_) {}
  // Needs a current OpenGL 3.3 core or WebGL 2 context, described by
  // `profile`; false with a reason.
  bool create(const GlProfile& profile, std::string& error);
  void release();

  void clear();
  void drawModel(int handle);
  void setCamera(Vec3 eye, Vec3 target);
  void setPointLight(Vec3 position, float range, float a0, float a1, float a2);
  void rect(int x1, int y1, int x2, int y2, Color c);
  void circle(int x, int y, int radius, Color c);
  void image(int handle, int x1, int y1, int x2, int y2);
  void text(int x, int y, const std::string& utf8, Color c, int size);

  void flush();                                  // everything pending, into the screen
  void blitToWindow(int drawableW, int drawableH);  // flushes first; the caller swaps
  void endFrame();                               // after a present
  void read(std::vector<uint8_t>& rgba);         // flushes first
  void setLodOverride(int level) { models_.setLodOverride(level); }

 private:
  void flush2D() {
    if (!batch_.empty()) batch_.flush();
  }
  void flush3D() {
    if (!models_.empty()) models_.flush();
  }

  TextureCache textures_;
  ScreenTarget screen_;
  TextAtlas atlas_;
  Batch2D batch_;
  ModelRenderer models_;
  Painter2D painter_;
};

}  // namespace pf::gl
