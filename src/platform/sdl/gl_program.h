// A linked GLSL 3.30 program from vertex and fragment sources.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace pf::sdl {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False with the compiler's log in `error`.
  bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
  void release();

  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

// Draw calls issued since the counter was last read; the benchmark reports it.
struct DrawStats {
  int drawCalls = 0;
};
DrawStats& drawStats();

}  // namespace pf::sdl
