/*
 * Compiles a vertex shader and a fragment shader, each as the prelude followed by its source, and
 * links them into one program, keeping only the program name. On any failure the compiler or
 * linker log lands in the error string and no shader or program stays allocated. Also holds the
 * shared draw counters.
 */
#include "platform/gl/gl_program.h"

#include <vector>

namespace pf::gl {

namespace {

GLuint compile(GLenum type, const char* prelude, const char* source, std::string& error) {
  GLuint shader = glCreateShader(type);
  const char* parts[2] = {prelude, source};
  // Two null-terminated strings are passed, so the prelude's version line comes before the source.
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the buffer non-empty and terminated even when the reported log length
    // is zero.
    std::vector<char> log(size_t(length) + 1);
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() { release(); }

void GlProgram::release() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
}

bool GlProgram::build(const char* prelude, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
  release();
  GLuint vs = compile(GL_VERTEX_SHADER, prelude, vertexSource, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, prelude, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Deleting after linking only flags the shaders; the program keeps what it linked, so the
  // shaders need no further tracking.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(size_t(length) + 1);
    glGetProgramInfoLog(id_, length, nullptr, log.data());
    error = log.data();
    // A failed link leaves id_ at 0, the same state build starts from.
    release();
    return false;
  }
  return true;
}

DrawStats& drawStats() {
  // There is one static instance, so every batch and mesh draw adds to the same counters until a
  // caller resets them.
  static DrawStats stats;
  return stats;
}

}  // namespace pf::gl
