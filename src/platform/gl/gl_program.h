// A linked GLSL program from vertex and fragment sources, each after the
// context's prelude (its version line).
#pragma once

#include "platform/gl/gl_api.h"

#include <cstdint>
#include <string>

namespace pf::gl {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False with the compiler's log in `error`.
  bool build(const char* prelude, const char* vertexSource, const char* fragmentSource,
             std::string& error);
  void release();

  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

// GL work issued since the counters were last read (tests, benchmark).
struct DrawStats {
  int drawCalls = 0;
  int64_t triangles = 0;  // submitted, before culling of back faces
};
DrawStats& drawStats();

}  // namespace pf::gl
