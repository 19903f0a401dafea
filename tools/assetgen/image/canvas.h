// A small RGB painter for the 640 x 480 pictures: anti-aliased shapes from
// signed distances, gradients, and text through image/font.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
  float r = 0, g = 0, b = 0;  // 0..255
};
inline Rgb rgb(int r, int g, int b) { return Rgb{float(r), float(g), float(b)}; }
Rgb mix(Rgb a, Rgb b, float t);

struct Point {
  float x = 0, y = 0;
};

// One piece of text as the canvas drew it: what, where and how large. The
// pictures' tests read these instead of the pixels.
struct TextRun {
  std::string text;  // UTF-8
  float x = 0, y = 0;  // top left
  int width = 0, size = 0;
  bool bold = false;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgb fill);
  int width() const { return w_; }
  int height() const { return h_; }

  void blend(int x, int y, Rgb c, float alpha);
  // Covers pixels by a signed distance (negative inside) over a bounding box.
  void shape(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& sdf, Rgb c,
             float alpha = 1.0f);

  void rect(float x0, float y0, float x1, float y1, Rgb c, float alpha = 1.0f);
  void roundRect(float x0, float y0, float x1, float y1, float radius, Rgb c, float alpha = 1.0f);
  void verticalGradient(float x0, float y0, float x1, float y1, Rgb top, Rgb bottom);
  void circle(float cx, float cy, float r, Rgb c, float alpha = 1.0f);
  void ellipse(float cx, float cy, float rx, float ry, Rgb c, float alpha = 1.0f);
  void ring(float cx, float cy, float r, float thickness, Rgb c, float alpha = 1.0f);
  void line(float x0, float y0, float x1, float y1, float thickness, Rgb c, float alpha = 1.0f);
  void polygon(const std::vector<Point>& pts, Rgb c, float alpha = 1.0f);

  // Text whose top-left is at (x, y); returns its width. `bold` thickens the strokes.
  int text(float x, float y, const std::string& utf8, int size, Rgb c, bool bold = false);
  int textCentred(float cx, float y, const std::string& utf8, int size, Rgb c, bool bold = false);
  // Text with a darker outline around it, for titles over pictures.
  int outlinedText(float x, float y, const std::string& utf8, int size, Rgb fill, Rgb outline, bool bold = true);
  // Text broken at spaces into lines no wider than `maxWidth`, `lineHeight`
  // apart; returns the number of lines.
  int wrappedText(float x, float y, const std::string& utf8, int size, Rgb c, float maxWidth, float lineHeight,
                  bool bold = false);

  // Every text drawn so far, in order (an outlined text once).
  const std::vector<TextRun>& textRuns() const { return runs_; }

  // 8-bit RGB rows, top to bottom.
  std::vector<uint8_t> pixels() const;

 private:
  int paintText(float x, float y, const std::string& utf8, int size, Rgb c, bool bold);

  int w_, h_;
  std::vector<Rgb> px_;
  std::vector<TextRun> runs_;
};

}  // namespace assetgen
