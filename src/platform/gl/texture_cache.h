// GL textures of decoded pictures: one per ImageData (by its id) for the 2D
// image draws, one per file for model material textures, and a white one
// that stands in for "no texture".
#pragma once

#include "platform/gl/gl_api.h"

#include <string>
#include <unordered_map>

#include "platform/core/image/image_store.h"

namespace pf::gl {

class TextureCache {
 public:
  ~TextureCache();
  void release();

  GLuint forImage(const ImageData& image);
  // The texture made for an image id before, or 0.
  GLuint cachedImage(uint64_t id) const;
  // A model texture by path, mipmapped and repeating; 0 when it cannot be read.
  GLuint forFile(const std::string& path);
  GLuint white();

 private:
  std::unordered_map<uint64_t, GLuint> images_;
  std::unordered_map<std::string, GLuint> files_;
  GLuint white_ = 0;
};

// Uploads RGBA pixels (rows top to bottom, so texture t = 0 is the top row).
GLuint uploadRgba(int width, int height, const uint8_t* rgba, bool mipmapped);

}  // namespace pf::gl
