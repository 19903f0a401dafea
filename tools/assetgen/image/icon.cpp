/*
 * Renders the application icon at 48, 128 and 256 pixels and adds each to the asset set as an RGBA
 * PNG. iconPicture first paints sky, ground and the tank onto an opaque RGB canvas laid out in 256
 * units. It then walks every pixel and uses a signed distance to a rounded square to set alpha and
 * to pull a band inside the edge toward a dark rim colour. addIcons calls it once per size, so
 * each icon is drawn at its own resolution.
 */
#include "image/icon.h"

#include <algorithm>
#include <cmath>

#include "asset_set.h"
#include "image/canvas.h"
#include "image/encode.h"
#include "image/illustrations.h"

namespace assetgen {

namespace {

// Signed distance to a rounded square from `inset` to `size - inset`.
float roundedSquare(float x, float y, float size, float inset, float radius) {
  // h is the half-length of the square's straight sides; for size 256, half is 128 and h = 128 -
  // 12 - 44 = 72.
  const float half = size * 0.5f, h = half - inset - radius;
  const float qx = std::fabs(x - half) - h, qy = std::fabs(y - half) - h;
  // Negative inside the rounded square, zero on its edge and positive outside, in pixels.
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

std::vector<uint8_t> iconPicture(int size) {
  // Laid out on 256 units; every length scales with the size.
  const float k = float(size) / 256.0f;
  Canvas c(size, size, rgb(0, 0, 0));
  c.verticalGradient(0, 0, float(size), 160 * k, rgb(110, 172, 232), rgb(196, 224, 246));
  c.verticalGradient(0, 160 * k, float(size), float(size), rgb(214, 168, 112), rgb(160, 110, 62));
  // This dark strip covers the seam where the two gradients meet at 160 units.
  c.rect(0, 156 * k, float(size), 164 * k, rgb(150, 96, 52));
  drawTank(c, 112 * k, 160 * k, 2.2f * k);

  // The border is held to at least one pixel; at size 48, 5 * k is only about 0.94.
  const float inset = 12 * k, radius = 44 * k, border = std::max(1.0f, 5 * k);
  const Rgb edge = rgb(90, 56, 28);
  const std::vector<uint8_t> rgbPixels = c.pixels();
  std::vector<uint8_t> out(size_t(size) * size_t(size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = roundedSquare(float(x) + 0.5f, float(y) + 0.5f, float(size), inset, radius);
      // A one-pixel antialiased edge: d = -0.5 gives full alpha, d = 0 gives 128 after rounding, d
      // = 0.5 gives 0.
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      // A dark rim keeps the square readable on light and dark panels.
      const float rim = std::clamp(d + border + 0.5f, 0.0f, 1.0f);
      const size_t i = size_t(y) * size_t(size) + size_t(x);
      // The canvas holds three bytes per pixel, so the same index i addresses RGB here and RGBA in
      // out.
      const Rgb p{float(rgbPixels[i * 3]), float(rgbPixels[i * 3 + 1]), float(rgbPixels[i * 3 + 2])};
      // For size 256, rim is 0 where d is -5.5 or less and reaches 1 at d = -4.5.
      const Rgb q = mix(p, edge, rim);
      out[i * 4] = uint8_t(std::lround(q.r));
      out[i * 4 + 1] = uint8_t(std::lround(q.g));
      out[i * 4 + 2] = uint8_t(std::lround(q.b));
      out[i * 4 + 3] = uint8_t(std::lround(cover * 255.0f));
    }
  return out;
}

void addIcons(AssetSet& set) {
  for (int size : {48, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
    set.push_back({name, encodePngRgba(iconPicture(size), size, size)});
  }
}

}  // namespace assetgen
