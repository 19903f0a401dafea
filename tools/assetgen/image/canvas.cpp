/*
 * Draws into a grid of float RGB pixels. Each shape supplies a signed distance function, which
 * shape() samples at pixel centres inside a padded bounding box. The distance becomes coverage for
 * one-pixel anti-aliasing, and blend() mixes the colour in by that amount. Text is painted glyph
 * by glyph from the font renderer, and each run drawn through text() is recorded with its position
 * and width. pixels() packs the grid as row-major 8-bit RGB.
 */
#include "image/canvas.h"

#include <algorithm>
#include <cmath>

#include "image/font.h"

namespace assetgen {

// Linear interpolation: a t of 0 keeps a and a t of 1 gives b.
Rgb mix(Rgb a, Rgb b, float t) { return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Canvas::Canvas(int w, int h, Rgb fill) : w_(w), h_(h), px_(size_t(w * h), fill) {}

void Canvas::blend(int x, int y, Rgb c, float a) {
  // Out-of-bounds pixels and zero or negative alpha are ignored; alpha above 1 is capped, so the
  // mix never overshoots.
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0.0f) return;
  Rgb& p = px_[size_t(y * w_ + x)];
  p = mix(p, c, std::min(a, 1.0f));
}

void Canvas::shape(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& sdf, Rgb c,
                   float alpha) {
  // The box is widened by one pixel to catch the anti-aliased fringe, then clamped to the canvas.
  int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
  int ix1 = std::min(w_ - 1, int(std::ceil(x1)) + 1), iy1 = std::min(h_ - 1, int(std::ceil(y1)) + 1);
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      float d = sdf(float(x) + 0.5f, float(y) + 0.5f);
      // A boundary through the pixel centre gives 0.5 coverage; half a pixel inside gives full
      // coverage and half a pixel outside gives none.
      float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (cover > 0) blend(x, y, c, cover * alpha);
    }
}

void Canvas::rect(float x0, float y0, float x1, float y1, Rgb c, float alpha) {
  roundRect(x0, y0, x1, y1, 0.0f, c, alpha);
}

void Canvas::roundRect(float x0, float y0, float x1, float y1, float r, Rgb c, float alpha) {
  // The half-extents shrink by r, so subtracting r from the box distance rounds the corners; an r
  // of 0 gives a sharp box.
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
  shape(x0, y0, x1, y1,
        [=](float x, float y) {
          float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
          float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
          return outside + std::min(std::max(qx, qy), 0.0f) - r;
        },
        c, alpha);
}

void Canvas::verticalGradient(float x0, float y0, float x1, float y1, Rgb top, Rgb bottom) {
  for (int y = std::max(0, int(y0)); y < std::min(h_, int(y1)); ++y) {
    // t reaches exactly 1 on the last row: with y0 of 0 and y1 of 11, row 10 gives 10 / 10.
    Rgb c = mix(top, bottom, (float(y) - y0) / std::max(1.0f, y1 - y0 - 1));
    // Alpha 1 replaces each pixel with the gradient colour.
    for (int x = std::max(0, int(x0)); x < std::min(w_, int(x1)); ++x) blend(x, y, c, 1.0f);
  }
}

void Canvas::circle(float cx, float cy, float r, Rgb c, float alpha) {
  shape(cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, c, alpha);
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, Rgb c, float alpha) {
  shape(cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float x, float y) {
          float k = std::hypot((x - cx) / rx, (y - cy) / ry);
          // Scaling by the smaller radius gives an approximate distance, exact on a circle.
          return (k - 1.0f) * std::min(rx, ry);
        },
        c, alpha);
}

// Distance to the centre circle minus half the thickness gives a band t wide around radius r.
void Canvas::ring(float cx, float cy, float r, float t, Rgb c, float alpha) {
  float o = r + t * 0.5f;
  shape(cx - o, cy - o, cx + o, cy + o,
        [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - t * 0.5f; }, c, alpha);
}

void Canvas::line(float x0, float y0, float x1, float y1, float t, Rgb c, float alpha) {
  float h = t * 0.5f;
  shape(std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h,
        [=](float x, float y) {
          float dx = x1 - x0, dy = y1 - y0;
          float len2 = dx * dx + dy * dy;
          // Clamping the projection to the segment makes round caps, and a zero-length segment
          // draws a dot.
          float k = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
          return std::hypot(x - (x0 + k * dx), y - (y0 + k * dy)) - h;
        },
        c, alpha);
}

void Canvas::polygon(const std::vector<Point>& p, Rgb c, float alpha) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Point& q : p) {
    x0 = std::min(x0, q.x); y0 = std::min(y0, q.y); x1 = std::max(x1, q.x); y1 = std::max(y1, q.y);
  }
  shape(x0, y0, x1, y1,
        [&p](float x, float y) {
          // Distance to the nearest edge, negative inside (even-odd rule).
          float best = 1e9f;
          bool inside = false;
          for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            Point a = p[j], b = p[i];
            float dx = b.x - a.x, dy = b.y - a.y;
            float len2 = dx * dx + dy * dy;
            float k = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, std::hypot(x - (a.x + k * dx), y - (a.y + k * dy)));
            // The first condition guarantees that a.y and b.y differ, so dy is never zero in the
            // division.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * dx / dy) inside = !inside;
          }
          return inside ? -best : best;
        },
        c, alpha);
}

int Canvas::text(float x, float y, const std::string& utf8, int size, Rgb c, bool bold) {
  const int width = paintText(x, y, utf8, size, c, bold);
  // Only this call records a run; paintText alone records none.
  runs_.push_back(TextRun{utf8, x, y, width, size, bold});
  return width;
}

int Canvas::paintText(float x, float y, const std::string& utf8, int size, Rgb c, bool bold) {
  int pen = int(std::lround(x));
  // y is the top of the text box, and the baseline sits one ascent lower.
  int baseline = int(std::lround(y)) + fontAscent(size);
  for (uint32_t cp : utf8Codepoints(utf8)) {
    const GlyphBitmap& g = renderGlyph(cp, size, bold);
    for (int gy = 0; gy < g.height; ++gy)
      for (int gx = 0; gx < g.width; ++gx) {
        uint8_t cov = g.coverage[size_t(gy * g.width + gx)];
        if (cov) blend(pen + g.left + gx, baseline - g.top + gy, c, float(cov) / 255.0f);
      }
    pen += g.advance;
  }
  // The width is the sum of advances, measured from the rounded start.
  return pen - int(std::lround(x));
}

int Canvas::textCentred(float cx, float y, const std::string& utf8, int size, Rgb c, bool bold) {
  int w = measureText(utf8, size, bold);
  return text(cx - float(w) * 0.5f, y, utf8, size, c, bold);
}

int Canvas::outlinedText(float x, float y, const std::string& utf8, int size, Rgb fill, Rgb outline, bool bold) {
  // The outline radius grows with size, so 42 px text gets 3.
  int r = std::max(2, size / 14);
  // Stamps the outline at every offset within the radius, with one unit of slack, then draws the
  // fill over it, so only the fill is recorded as a run.
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (dx * dx + dy * dy <= r * r + 1) paintText(x + float(dx), y + float(dy), utf8, size, outline, bold);
  return text(x, y, utf8, size, fill, bold);
}

namespace {

// Greedy line breaking at spaces within `maxWidth`.
std::vector<std::string> breakLines(const std::string& utf8, int size, bool bold, float maxWidth) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  // Using <= lets the word after the final space be read.
  while (start <= utf8.size()) {
    size_t end = utf8.find(' ', start);
    if (end == std::string::npos) end = utf8.size();
    const std::string word = utf8.substr(start, end - start);
    const std::string longer = line.empty() ? word : line + " " + word;
    // The first word on a line is always kept, so a word wider than maxWidth gets a line of its
    // own.
    if (!line.empty() && float(measureText(longer, size, bold)) > maxWidth) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

int Canvas::wrappedText(float x, float y, const std::string& utf8, int size, Rgb c, float maxWidth,
                        float lineHeight, bool bold) {
  std::vector<std::string> lines = breakLines(utf8, size, bold, maxWidth);
  // As many lines, but as even as they go: no word left alone on the last.
  float lo = maxWidth / float(lines.size()), hi = maxWidth;
  for (int i = 0; i < 20 && lines.size() > 1; ++i) {
    const float mid = (lo + hi) * 0.5f;
    if (breakLines(utf8, size, bold, mid).size() == lines.size()) hi = mid;
    else lo = mid;
  }
  // Breaking at hi, the narrowest width found that keeps the count, evens the lines out.
  lines = breakLines(utf8, size, bold, hi);
  for (size_t i = 0; i < lines.size(); ++i) text(x, y + lineHeight * float(i), lines[i], size, c, bold);
  // Returns the number of lines drawn.
  return int(lines.size());
}

std::vector<uint8_t> Canvas::pixels() const {
  std::vector<uint8_t> out;
  out.reserve(px_.size() * 3);
  for (const Rgb& p : px_)
    for (float v : {p.r, p.g, p.b}) out.push_back(uint8_t(std::clamp(std::lround(v), 0L, 255L)));
  return out;
}

}  // namespace assetgen
