// Collects 2D triangles in screen pixels (640 x 480, origin top left) and
// draws them in as few calls as the textures allow: a texture change or a
// flush ends a batch. Blended over the screen, no depth.
#pragma once

#include "platform/gl/gl_api.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/gl_program.h"

namespace pf::gl {

struct Vertex2D {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

class Batch2D {
 public:
  ~Batch2D();
  bool create(const GlProfile& profile, std::string& error);
  void release();

  // Switches to `texture`, flushing triangles of another texture first.
  void use(GLuint texture);
  void triangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c);
  void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
  bool empty() const { return vertices_.empty(); }
  void flush();  // draws into the bound target

 private:
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  GLint screenLoc_ = -1, textureLoc_ = -1;
  GLuint texture_ = 0;
  size_t capacity_ = 0;  // bytes allocated in vbo_
  std::vector<Vertex2D> vertices_;
};

}  // namespace pf::gl
