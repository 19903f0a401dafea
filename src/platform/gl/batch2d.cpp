/*
 * Queues screen-space triangles on the CPU and submits them with one draw per texture run. create
 * builds the program and a VAO over one streaming buffer, use switches texture and flushes any
 * pending batch of the previous one, triangle and quad append vertices, and flush uploads and
 * draws them. The texture, capacity and vertex list are shared state between these calls, so
 * triangles added after a use are drawn with the texture current at the next flush.
 */
#include "platform/gl/batch2d.h"

#include <cstddef>

#include "platform/platform.h"
#include "platform/gl/shaders.h"

namespace pf::gl {

Batch2D::~Batch2D() { release(); }

bool Batch2D::create(const GlProfile& profile, std::string& error) {
  // Releasing first lets create be called again on a live batch without leaking the old program or
  // buffers.
  release();
  if (!program_.build(profile.shaderPrelude, kVertex2D, kFragment2D, error)) return false;
  screenLoc_ = program_.uniform("uScreen");
  textureLoc_ = program_.uniform("uTexture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex2D);
  glEnableVertexAttribArray(0);
  // Attribute 0 is position, 1 is uv and 2 is colour; the colour bytes are normalised, so 255
  // reaches the shader as 1.0.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, x));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, u));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Vertex2D, r));
  glBindVertexArray(0);
  return true;
}

void Batch2D::release() {
  program_.release();
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = 0;
  capacity_ = 0;
  texture_ = 0;
  vertices_.clear();
}

void Batch2D::use(GLuint texture) {
  // Only a real texture change with queued vertices costs a draw; calling use again with the same
  // texture keeps one batch.
  if (texture != texture_ && !vertices_.empty()) flush();
  texture_ = texture;
}

void Batch2D::triangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
}

void Batch2D::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                   uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const Vertex2D tl{x0, y0, u0, v0, r, g, b, a}, tr{x1, y0, u1, v0, r, g, b, a};
  const Vertex2D bl{x0, y1, u0, v1, r, g, b, a}, br{x1, y1, u1, v1, r, g, b, a};
  // Both triangles share the top-left and bottom-right corners, so the rectangle is split along
  // that diagonal.
  triangle(tl, tr, br);
  triangle(tl, br, bl);
}

void Batch2D::flush() {
  if (vertices_.empty()) return;
  const size_t bytes = vertices_.size() * sizeof(Vertex2D);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh (orphaned) storage each time, so the driver need not wait for the last draw.
  if (bytes > capacity_) capacity_ = bytes * 2;
  // Capacity only grows, to twice the need: 600 vertices of 20 bytes need 12000 bytes and reserve
  // 24000, so batches up to 1200 vertices keep that size. The whole capacity is reallocated on
  // each flush, and only the used bytes are then written.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());

  glUseProgram(program_.id());
  glUniform2f(screenLoc_, float(SCREEN_W), float(SCREEN_H));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glUniform1i(textureLoc_, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Colour blends by source alpha, while the target's alpha accumulates coverage as srcA + dstA(1
  // - srcA). These states stay set after the draw.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
  ++drawStats().drawCalls;
  drawStats().triangles += int64_t(vertices_.size() / 3);
  glBindVertexArray(0);
  // Clearing after the draw starts the next batch empty; texture_ is kept for it.
  vertices_.clear();
}

}  // namespace pf::gl
