// Decoded pictures behind the facade's image handles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pf {

struct ImageData {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
  uint64_t id = 0;            // unique per decoded picture (shared by handles of one path)
};

// Decodes a .png / .jpg file; false with a reason on failure. A relative
// path is read from the data folder (core/base/data_folder.h).
bool loadImageFile(const std::string& path, ImageData& out, std::string& error);
// The same from bytes in memory (fuzzing, tests).
bool loadImageMemory(const uint8_t* data, size_t size, ImageData& out, std::string& error);
// The width and height a PNG's or JPEG's header declares, without decoding;
// false when there is none. Pictures over 4096 on a side are refused.
bool declaredImageSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height);

// Off (the default, kept by the headless backend and the simulator): a
// load decodes the picture at once. On (the real game): a load reads the
// file and checks its kind, and the picture is decoded when first asked for,
// so pictures never shown (most of the how-to pages, in a game) take no room.
void decodeImagesLazily(bool on);

// nullptr for an invalid handle (or, loaded lazily, a picture that did not decode).
const ImageData* findImage(int handle);

// The picture's id without decoding it; 0 for an invalid handle.
uint64_t imageId(int handle);

// For a renderer that has its own copy: a lazily loaded picture lets go of
// its pixels until findImage asks for them again. Does nothing to a picture
// decoded at load.
void releaseImagePixels(int handle);

// Drops every image handle and the per-path cache (part of releaseAllMedia).
void releaseAllImages();

}  // namespace pf
