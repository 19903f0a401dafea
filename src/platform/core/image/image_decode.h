// The pixels of a PNG or JPEG that image_store.cpp has already checked
// (kind, chunks, declared size). The desktop decodes with SDL2_image
// (libpng, libjpeg); the browser build with stb_image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/image/image_store.h"

namespace pf {

// Fills width, height and rgba (top row first); false with a reason.
bool decodePicture(const uint8_t* data, size_t size, bool png, ImageData& out, std::string& error);

}  // namespace pf
