/*
 * Maps decoded pictures to GL textures that live until release(). forImage keys them by ImageData
 * id and uploads clamped textures without mipmaps; forFile keys them by path, loads the file and
 * uploads a mipmapped, repeating texture; white() makes a 1 x 1 white texture on first use.
 * Failures are cached as 0, so a bad image or file is tried only once. For a failed image,
 * forImage and cachedImage answer the white texture instead, while forFile answers 0.
 */
#include "platform/gl/texture_cache.h"

namespace pf::gl {

GLuint uploadRgba(int width, int height, const uint8_t* rgba, bool mipmapped) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (mipmapped) {
    // Mipmaps are built from the level-0 upload; the mipmapped minification filter below samples
    // nothing without them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return texture;
}

TextureCache::~TextureCache() { release(); }

void TextureCache::release() {
  for (auto& [id, texture] : images_)
    if (texture) glDeleteTextures(1, &texture);
  for (auto& [path, texture] : files_)
    if (texture) glDeleteTextures(1, &texture);
  if (white_) glDeleteTextures(1, &white_);
  images_.clear();
  files_.clear();
  white_ = 0;
}

GLuint TextureCache::forImage(const ImageData& image) {
  auto it = images_.find(image.id);
  if (it != images_.end()) return it->second ? it->second : white();
  GLuint texture = 0;
  // The pixel data must hold width * height * 4 bytes: 2 x 3 needs 24. Anything shorter is cached
  // as a failure.
  if (image.width > 0 && image.height > 0 &&
      image.rgba.size() >= size_t(image.width) * size_t(image.height) * 4)
    texture = uploadRgba(image.width, image.height, image.rgba.data(), false);
  images_[image.id] = texture;
  return texture ? texture : white();
}

GLuint TextureCache::cachedImage(uint64_t id) const {
  const auto it = images_.find(id);
  if (it == images_.end()) return 0;
  // A failed upload answers the white texture.
  return it->second ? it->second : white_;
}

GLuint TextureCache::forFile(const std::string& path) {
  auto it = files_.find(path);
  if (it != files_.end()) return it->second;
  ImageData image;
  std::string error;
  GLuint texture = 0;
  // The error text is dropped. An unreadable or zero-sized file is cached as 0.
  if (loadImageFile(path, image, error) && image.width > 0 && image.height > 0)
    texture = uploadRgba(image.width, image.height, image.rgba.data(), true);
  files_[path] = texture;
  return texture;
}

GLuint TextureCache::white() {
  if (!white_) {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    white_ = uploadRgba(1, 1, pixel, false);
  }
  return white_;
}

}  // namespace pf::gl
