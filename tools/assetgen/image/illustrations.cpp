/*
 * Draws the small flat figures used on the pictures, each as a short run of Canvas shape calls in
 * painter's order, so a later shape covers an earlier one. Most drawings take a centre and a scale
 * s that multiplies every offset and size. drawKey is the exception: it takes a top-left corner
 * and uses fixed pixel sizes. The six colour constants are exported for callers, while ink, white,
 * pi and the eye helper stay local to this file.
 */
#include "image/illustrations.h"

#include <cmath>

#include "image/font.h"

namespace assetgen {

const Rgb kChaserGreen = rgb(80, 200, 80), kChaserBlue = rgb(60, 120, 235), kChaserRed = rgb(235, 55, 55);
const Rgb kBronze = rgb(205, 127, 50), kSilver = rgb(190, 196, 208), kGold = rgb(250, 200, 40);

namespace {
const Rgb kInk = rgb(30, 30, 40);
const Rgb kWhite = rgb(255, 255, 255);
// A float pi keeps the trigonometry in float without conversions.
constexpr float kPiF = 3.14159265f;

// White ellipse 1.2 times taller than wide, with a pupil of half the radius, set 0.15r low and
// moved sideways by lookX * 0.35r; the chaser's 0.3 shifts it 0.105r right, while the apple's 0
// centres it.
void eye(Canvas& c, float x, float y, float r, float lookX) {
  c.ellipse(x, y, r, r * 1.2f, kWhite);
  c.circle(x + lookX * r * 0.35f, y + r * 0.15f, r * 0.5f, kInk);
}
}  // namespace

void drawTank(Canvas& c, float cx, float cy, float s) {
  Rgb sand = rgb(226, 186, 96), dark = rgb(170, 130, 64), track = rgb(60, 58, 56);
  // The track comes first so that the wheels and the hull's lower edge overlap it.
  c.roundRect(cx - 32 * s, cy + 4 * s, cx + 32 * s, cy + 18 * s, 7 * s, track);
  // Five wheels at x offsets of -24, -12, 0, 12 and 24 times s.
  for (int i = 0; i < 5; ++i) c.circle(cx - 24 * s + 12 * s * float(i), cy + 11 * s, 4.5f * s, rgb(150, 146, 136));
  c.polygon({{cx - 34 * s, cy + 4 * s}, {cx + 30 * s, cy + 4 * s}, {cx + 26 * s, cy - 6 * s}, {cx - 26 * s, cy - 6 * s}},
            sand);
  c.roundRect(cx - 16 * s, cy - 18 * s, cx + 12 * s, cy - 5 * s, 6 * s, dark);
  // The barrel starts under the turret's right end and reaches cx + 46s.
  c.roundRect(cx + 8 * s, cy - 14 * s, cx + 46 * s, cy - 10 * s, 2 * s, rgb(90, 84, 70));
  c.circle(cx - 3 * s, cy - 11 * s, 3 * s, rgb(220, 40, 40));
}

void drawChaser(Canvas& c, float cx, float cy, float s, Rgb body) {
  Rgb dark = mix(body, kInk, 0.4f);
  // The feet are drawn before the body so that the body covers their tops.
  c.ellipse(cx - 9 * s, cy + 20 * s, 8 * s, 5 * s, dark);
  c.ellipse(cx + 9 * s, cy + 20 * s, 8 * s, 5 * s, dark);
  // Upright like the model: a jelly bean standing on its feet.
  c.ellipse(cx, cy - 4 * s, 20 * s, 24 * s, body);
  c.ellipse(cx, cy + 7 * s, 11 * s, 9 * s, mix(body, kWhite, 0.45f));
  c.line(cx, cy - 27 * s, cx + 3 * s, cy - 34 * s, 2 * s, dark);
  c.circle(cx + 3 * s, cy - 35 * s, 3 * s, body);
  eye(c, cx - 7 * s, cy - 10 * s, 5 * s, 0.3f);
  eye(c, cx + 7 * s, cy - 10 * s, 5 * s, 0.3f);
  // Each brow's inner end sits 3s lower than its outer end.
  c.line(cx - 12 * s, cy - 19 * s, cx - 3 * s, cy - 16 * s, 2.2f * s, kInk);
  c.line(cx + 12 * s, cy - 19 * s, cx + 3 * s, cy - 16 * s, 2.2f * s, kInk);
}

void drawApple(Canvas& c, float cx, float cy, float s) {
  Rgb red = rgb(220, 30, 40);
  // Three overlapping circles, two side by side and one lower, make the apple's body.
  c.circle(cx - 8 * s, cy, 16 * s, red);
  c.circle(cx + 8 * s, cy, 16 * s, red);
  c.circle(cx, cy + 5 * s, 16 * s, red);
  c.line(cx, cy - 14 * s, cx + 3 * s, cy - 24 * s, 2.5f * s, rgb(110, 70, 30));
  c.ellipse(cx + 10 * s, cy - 20 * s, 7 * s, 3.5f * s, rgb(70, 180, 60));
  eye(c, cx - 7 * s, cy + 1 * s, 5 * s, 0.0f);
  eye(c, cx + 7 * s, cy + 1 * s, 5 * s, 0.0f);
  c.line(cx - 12 * s, cy - 8 * s, cx - 3 * s, cy - 5 * s, 2.2f * s, rgb(60, 10, 10));
  c.line(cx + 12 * s, cy - 8 * s, cx + 3 * s, cy - 5 * s, 2.2f * s, rgb(60, 10, 10));
}

void drawOrange(Canvas& c, float cx, float cy, float s) {
  c.circle(cx, cy, 20 * s, rgb(255, 150, 20));
  // Three thin dark ellipses at -9s, 0 and +9s mark the segments, and the ring drawn next trims
  // their ends.
  for (int i = -1; i <= 1; ++i) c.ellipse(cx + float(i) * 9 * s, cy, 1.2f * s, 19 * s, rgb(225, 110, 10));
  c.ring(cx, cy, 20 * s, 1.5f * s, rgb(225, 110, 10));
  c.ellipse(cx + 6 * s, cy - 21 * s, 6 * s, 3 * s, rgb(60, 160, 50));
  c.circle(cx - 7 * s, cy - 8 * s, 4 * s, rgb(255, 210, 140), 0.6f);
}

void drawMissileTank(Canvas& c, float cx, float cy, float s) {
  Rgb steel = rgb(96, 110, 132), dark = rgb(66, 76, 94);
  c.roundRect(cx - 30 * s, cy + 6 * s, cx + 30 * s, cy + 18 * s, 6 * s, rgb(46, 46, 50));
  c.rect(cx - 30 * s, cy - 6 * s, cx + 30 * s, cy + 7 * s, steel);
  c.rect(cx - 30 * s, cy - 2 * s, cx + 30 * s, cy + 0 * s, rgb(255, 170, 30));
  // The tall launcher block of the model, missiles showing at its top.
  c.rect(cx - 14 * s, cy - 30 * s, cx + 18 * s, cy - 6 * s, dark);
  c.rect(cx - 14 * s, cy - 24 * s, cx + 18 * s, cy - 22 * s, rgb(255, 170, 30));
  // Three missiles at -8s, 2s and 12s, each a white body with a red tip reaching cy - 43s.
  for (int i = 0; i < 3; ++i) {
    float x = cx - 8 * s + 10 * s * float(i);
    c.rect(x - 3 * s, cy - 36 * s, x + 3 * s, cy - 30 * s, kWhite);
    c.polygon({{x - 3 * s, cy - 36 * s}, {x + 3 * s, cy - 36 * s}, {x, cy - 43 * s}}, rgb(230, 40, 40));
  }
  // A steel cab at the left with a pale blue window.
  c.rect(cx - 28 * s, cy - 20 * s, cx - 14 * s, cy - 6 * s, steel);
  c.rect(cx - 27 * s, cy - 17 * s, cx - 19 * s, cy - 12 * s, rgb(120, 220, 255));
}

void drawBeetle(Canvas& c, float cx, float cy, float s, bool horned) {
  Rgb shell = horned ? rgb(110, 60, 30) : rgb(30, 140, 130), dark = rgb(30, 24, 20);
  // The legs at -12s, 0 and +12s come first so that the shell hides their upper ends.
  for (int i = 0; i < 3; ++i) {
    float x = cx - 12 * s + 12 * s * float(i);
    c.line(x, cy + 4 * s, x - 4 * s, cy + 16 * s, 2 * s, dark);
  }
  // A tall domed shell and a raised thorax, like the models.
  c.ellipse(cx + 6 * s, cy - 7 * s, 22 * s, 19 * s, shell);
  c.line(cx - 14 * s, cy - 5 * s, cx + 26 * s, cy - 5 * s, 1.2f * s, mix(shell, kInk, 0.5f));
  c.ellipse(cx - 17 * s, cy - 5 * s, 10 * s, 13 * s, shell);
  c.circle(cx - 27 * s, cy + 3 * s, 6 * s, dark);
  c.circle(cx - 30 * s, cy + 1 * s, 1.8f * s, rgb(255, 230, 60));
  if (horned) {
    // The horn is three chained segments, each thinner than the one before, rising from the head.
    c.line(cx - 30 * s, cy, cx - 40 * s, cy - 12 * s, 3.5f * s, dark);
    c.line(cx - 40 * s, cy - 12 * s, cx - 38 * s, cy - 26 * s, 3 * s, dark);
    c.line(cx - 38 * s, cy - 25 * s, cx - 44 * s, cy - 30 * s, 2 * s, dark);
  } else {
    // The i % 2 term lowers the middle spot, giving spots at (-2s, -15s), (8s, -12s) and (18s,
    // -15s).
    for (int i = 0; i < 3; ++i) c.circle(cx - 2 * s + 10 * s * float(i), cy - 15 * s + 3 * s * float(i % 2), 2.5f * s, rgb(250, 220, 60));
  }
}

void drawCoin(Canvas& c, float cx, float cy, float s, Rgb metal) {
  // A darker 16s disc under the 14s face leaves a 2s rim.
  c.circle(cx, cy, 16 * s, mix(metal, kInk, 0.3f));
  c.circle(cx, cy, 14 * s, metal);
  std::vector<Point> star;
  // Ten points 36 degrees apart alternate between the outer radius 9.5s (even i) and the inner
  // radius 4s (odd i); starting at -pi/2 puts the first tip straight above the centre.
  for (int i = 0; i < 10; ++i) {
    float a = -kPiF / 2 + kPiF * float(i) / 5.0f, r = (i % 2 ? 4.0f : 9.5f) * s;
    star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  c.polygon(star, mix(metal, kWhite, 0.45f));
}

void drawHeart(Canvas& c, float cx, float cy, float s, bool cross) {
  // Samples the parametric heart x = 16 sin^3 t, y = 13 cos t - 5 cos 2t - 2 cos 3t - cos 4t at 48
  // points, with y negated for the canvas; t = 0 gives the top notch at cy - 7.5s and t = pi the
  // bottom tip at cy + 14.5s.
  auto outline = [&](float scale) {
    std::vector<Point> p;
    for (int i = 0; i < 48; ++i) {
      float t = 2 * kPiF * float(i) / 48.0f;
      float x = 16 * std::pow(std::sin(t), 3.0f);
      float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
      p.push_back({cx + x * s * scale, cy - (y + 2.5f) * s * scale});
    }
    return p;
  };
  // The large repair sits in a white rim, as its model does.
  if (cross) c.polygon(outline(1.18f), kWhite);
  c.polygon(outline(1.0f), rgb(240, 50, 70));
  if (cross) {
    // Two 14s by 4s white bars form the cross.
    c.rect(cx - 7 * s, cy - 2 * s, cx + 7 * s, cy + 2 * s, kWhite);
    c.rect(cx - 2 * s, cy - 7 * s, cx + 2 * s, cy + 7 * s, kWhite);
  }
}

namespace {

void batteryCell(Canvas& c, float cx, float cy, float halfW, float halfH, float s) {
  // A pale terminal nub, 0.8 of the body's width and 4s tall, sits on top of the blue body.
  c.rect(cx - 0.4f * halfW, cy - halfH - 4 * s, cx + 0.4f * halfW, cy - halfH, rgb(210, 214, 224));
  c.roundRect(cx - halfW, cy - halfH, cx + halfW, cy + halfH, 3 * s, rgb(70, 90, 250));
}

void boltShape(Canvas& c, float cx, float cy, float s) {
  // A six-point zigzag running from the top at (cx + 2s, cy - 14s) to the bottom at (cx - 3s, cy +
  // 14s).
  c.polygon({{cx + 2 * s, cy - 14 * s}, {cx - 6 * s, cy + 1 * s}, {cx - 1 * s, cy + 1 * s}, {cx - 3 * s, cy + 14 * s},
             {cx + 6 * s, cy - 2 * s}, {cx + 1 * s, cy - 2 * s}},
            rgb(255, 230, 60));
}

}  // namespace

// The small charge is one cell; the full one a pack of three under a white
// strap, as the models are.
void drawBattery(Canvas& c, float cx, float cy, float s, bool full) {
  if (!full) {
    batteryCell(c, cx, cy, 10 * s, 20 * s, s);
    boltShape(c, cx, cy, s);
    return;
  }
  // Cells 13s wide at -13s, 0 and 13s touch edge to edge, spanning ±19.5s; the ±21s strap
  // overhangs them by 1.5s and the smaller bolt sits on it.
  for (int k = -1; k <= 1; ++k) batteryCell(c, cx + float(k) * 13 * s, cy, 6.5f * s, 24 * s, s);
  c.rect(cx - 21 * s, cy - 9 * s, cx + 21 * s, cy + 8 * s, kWhite);
  boltShape(c, cx, cy, 0.75f * s);
}

void drawShot(Canvas& c, float x, float y, float s) {
  // The yellow trail runs from x - 10s to x + 6s and the bright head at x + 7s, so the shot points
  // right.
  c.line(x - 10 * s, y, x + 6 * s, y, 5 * s, rgb(255, 200, 60));
  c.circle(x + 7 * s, y, 3 * s, rgb(255, 250, 170));
}

void drawTwinShots(Canvas& c, float cx, float cy, float s) {
  // Each of the two shots at ±6s is a body, an upward tip and an orange base; the white ring is
  // drawn after both so it crosses them.
  for (int k : {-1, 1}) {
    float x = cx + float(k) * 6 * s;
    c.rect(x - 4 * s, cy - 8 * s, x + 4 * s, cy + 14 * s, rgb(255, 200, 40));
    c.polygon({{x - 4 * s, cy - 8 * s}, {x + 4 * s, cy - 8 * s}, {x, cy - 18 * s}}, rgb(255, 200, 40));
    c.rect(x - 3 * s, cy + 14 * s, x + 3 * s, cy + 19 * s, rgb(255, 110, 30));
  }
  c.ring(cx, cy + 4 * s, 16 * s, 2 * s, kWhite, 0.9f);
}

void drawWarning(Canvas& c, float cx, float cy, float s) {
  // A black triangle, a smaller yellow one inside it, then a black tapered bar and dot for the
  // exclamation mark.
  c.polygon({{cx, cy - 18 * s}, {cx + 20 * s, cy + 15 * s}, {cx - 20 * s, cy + 15 * s}}, rgb(25, 25, 25));
  c.polygon({{cx, cy - 13 * s}, {cx + 16 * s, cy + 12.5f * s}, {cx - 16 * s, cy + 12.5f * s}}, rgb(255, 210, 0));
  c.polygon({{cx - 2.2f * s, cy - 6 * s}, {cx + 2.2f * s, cy - 6 * s}, {cx + 1.4f * s, cy + 4 * s}, {cx - 1.4f * s, cy + 4 * s}},
            rgb(25, 25, 25));
  c.circle(cx, cy + 8 * s, 1.8f * s, rgb(25, 25, 25));
}

void drawBurst(Canvas& c, float cx, float cy, float r, Rgb inner, Rgb outer) {
  std::vector<Point> p;
  for (int i = 0; i < 24; ++i) {
    // 24 points alternating between r and 0.62r give 12 spikes.
    float a = 2 * kPiF * float(i) / 24.0f, k = i % 2 ? 0.62f : 1.0f;
    p.push_back({cx + r * k * std::cos(a), cy + r * k * std::sin(a)});
  }
  c.polygon(p, outer);
  c.circle(cx, cy, r * 0.5f, inner);
}

void drawTargetRing(Canvas& c, float cx, float cy, float s) {
  c.ring(cx, cy, 18 * s, 3 * s, rgb(255, 40, 40));
  // The cross lines reach 24s, past the 18s ring, so their ends show outside it.
  c.line(cx - 24 * s, cy, cx + 24 * s, cy, 2 * s, rgb(255, 40, 40));
  c.line(cx, cy - 24 * s, cx, cy + 24 * s, 2 * s, rgb(255, 40, 40));
}

void drawNeedleMine(Canvas& c, float cx, float cy, float s, bool out) {
  if (out)
    for (int i = 0; i < 8; ++i) {
      float a = 2 * kPiF * float(i) / 8.0f;
      c.line(cx, cy, cx + 24 * s * std::cos(a), cy + 24 * s * std::sin(a), 2 * s, rgb(200, 205, 215));
    }
  c.circle(cx, cy, 9 * s, rgb(70, 60, 70));
  c.ring(cx, cy, 9 * s, 2 * s, rgb(250, 200, 30));
  c.circle(cx, cy, 3 * s, rgb(255, 40, 40));
}

void drawKey(Canvas& c, float x, float y, float w, const std::string& label, bool lit) {
  // A grey copy 3 px lower serves as the key's side, and the 30 px face goes over it.
  c.roundRect(x, y + 3, x + w, y + 33, 6, rgb(120, 120, 130));
  c.roundRect(x, y, x + w, y + 30, 6, lit ? rgb(255, 236, 170) : rgb(245, 245, 248));
  // Labels longer than three characters drop to 13 px; the top y + 15 - size/2 - 1 centres the
  // text, giving y + 6 for 16 px.
  int size = label.size() > 3 ? 13 : 16;
  c.textCentred(x + w * 0.5f, y + 15 - float(size) * 0.5f - 1, label, size, rgb(40, 40, 50), true);
}

void drawMouse(Canvas& c, float cx, float cy, float s, int button) {
  c.roundRect(cx - 16 * s, cy - 24 * s, cx + 16 * s, cy + 24 * s, 15 * s, rgb(245, 245, 248));
  Rgb lit = rgb(255, 120, 90);
  // Any button value other than 1 or 2 lights neither half.
  if (button == 1) c.roundRect(cx - 15 * s, cy - 23 * s, cx - 1 * s, cy - 4 * s, 5 * s, lit);
  if (button == 2) c.roundRect(cx + 1 * s, cy - 23 * s, cx + 15 * s, cy - 4 * s, 5 * s, lit);
  // The seam lines come after the lit half so they stay visible over it.
  c.line(cx, cy - 24 * s, cx, cy - 4 * s, 1.5f * s, rgb(120, 120, 130));
  c.line(cx - 16 * s, cy - 4 * s, cx + 16 * s, cy - 4 * s, 1.5f * s, rgb(120, 120, 130));
}

}  // namespace assetgen
