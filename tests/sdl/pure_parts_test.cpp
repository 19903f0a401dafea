// The backend's display-free pieces: camera conversion, letterbox
// mapping, frame pacing and the key map.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/platform.h"
#include "platform/gl/camera.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/key_map.h"
#include "platform/gl/letterbox.h"

namespace pf::sdl {
using namespace ::pf::gl;
namespace {

struct Ndc {
  float x, y, z;
};

Ndc project(Vec3 eye, Vec3 target, Vec3 p) {
  Mat4 view;
  EXPECT_TRUE(lookAtLH(eye, target, view));
  const Vec4 c = toClip(p, multiply(view, perspectiveLHForGl(kFovY, kAspect, kNear, kFar)));
  return {c.x / c.w, c.y / c.w, c.z / c.w};
}

TEST(Camera, LeftHandedWorldKeepsScreenOrientation) {
  // Looking along +Z: +X is right, +Y is up, nothing is mirrored.
  const Vec3 eye{0, 0, -1000}, target{0, 0, 0};
  EXPECT_NEAR(project(eye, target, {0, 0, 0}).x, 0.0f, 1e-6f);
  EXPECT_GT(project(eye, target, {100, 0, 0}).x, 0.0f);
  EXPECT_GT(project(eye, target, {0, 100, 0}).y, 0.0f);
  // Looking along +X (the aim at yaw 0): right on screen is -Z, the way
  // the aim turns when the mouse moves right.
  EXPECT_GT(project({0, 0, 0}, {1, 0, 0}, {500, 0, -100}).x, 0.0f);
  // Turning the target to the right moves what was ahead to the left.
  EXPECT_LT(project(eye, {200, 0, 0}, {0, 0, 0}).x, 0.0f);
}

TEST(Camera, DepthRangeAndFieldOfView) {
  const Vec3 eye{0, 0, 0}, target{0, 0, 1};
  EXPECT_NEAR(project(eye, target, {0, 0, kNear}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(project(eye, target, {0, 0, kFar}).z, 1.0f, 1e-4f);
  EXPECT_LT(project(eye, target, {0, 0, 100}).z, project(eye, target, {0, 0, 200}).z);
  // 60 degrees vertically: tan(30) * d reaches the top edge; 4:3 wide.
  const float d = 1000.0f, half = std::tan(kFovY / 2) * d;
  EXPECT_NEAR(project(eye, target, {0, half, d}).y, 1.0f, 1e-5f);
  EXPECT_NEAR(project(eye, target, {half * kAspect, 0, d}).x, 1.0f, 1e-5f);
}

TEST(Camera, ClockwiseFrontFacesStayClockwiseOnScreen) {
  // A face toward the viewer at -Z, corners clockwise as seen from there.
  const Vec3 eye{0, 0, -1000}, target{0, 0, 0};
  const Ndc a = project(eye, target, {0, 100, 0});
  const Ndc b = project(eye, target, {100, -100, 0});
  const Ndc c = project(eye, target, {-100, -100, 0});
  const float signedArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  EXPECT_LT(signedArea, 0.0f);  // clockwise with y up: GL_CW front faces
}

TEST(Camera, DegenerateViewsAreRefusedOrStraightened) {
  Mat4 view;
  EXPECT_FALSE(lookAtLH({1, 2, 3}, {1, 2, 3}, view));
  EXPECT_FALSE(lookAtLH({NAN, 0, 0}, {0, 0, 0}, view));
  ASSERT_TRUE(lookAtLH({0, 0, 0}, {0, 10, 0}, view));  // straight up
  for (const auto& row : view.m)
    for (float v : row) EXPECT_TRUE(std::isfinite(v));
}

TEST(Camera, NormalMatrixHandlesScaleAndMirror) {
  float n[9];
  bool mirrored = true;
  // Non-uniform scale: a 45-degree normal must tilt toward the squashed axis.
  normalMatrix(scaling({2, 1, 1}), n, mirrored);
  EXPECT_FALSE(mirrored);
  const Vec3 in{1, 1, 0};
  const Vec3 out{in.x * n[0] + in.y * n[3] + in.z * n[6], in.x * n[1] + in.y * n[4] + in.z * n[7],
                 in.x * n[2] + in.y * n[5] + in.z * n[8]};
  EXPECT_LT(out.x / out.y, 1.0f);
  normalMatrix(scaling({-1, 1, 1}), n, mirrored);
  EXPECT_TRUE(mirrored);
  EXPECT_LT(n[0], 0.0f);  // the mirrored x normal still points outward (-x)
}

TEST(Letterbox, FitsAndMapsBothWays) {
  struct Case {
    int w, h;
    Letterbox expected;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1000, 480, {180, 0, 640, 480}},   // bars left and right
      {640, 800, {0, 160, 640, 480}},    // bars top and bottom
      {1920, 1080, {240, 0, 1440, 1080}},
  };
  for (const Case& c : cases) {
    const Letterbox box = fitScreen(c.w, c.h);
    EXPECT_EQ(box.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_EQ(box.y, c.expected.y) << c.w << "x" << c.h;
    EXPECT_EQ(box.w, c.expected.w) << c.w << "x" << c.h;
    EXPECT_EQ(box.h, c.expected.h) << c.w << "x" << c.h;
    for (const auto& [sx, sy] : {std::pair{0, 0}, {320, 240}, {639, 479}, {17, 401}}) {
      int wx = 0, wy = 0, rx = -1, ry = -1;
      screenToWindow(box, sx, sy, wx, wy);
      windowToScreen(box, float(wx) + 0.5f, float(wy) + 0.5f, rx, ry);
      EXPECT_EQ(rx, sx);
      EXPECT_EQ(ry, sy);
    }
  }
  int sx = 0, sy = 0;
  windowToScreen(fitScreen(1000, 480), 10.5f, 10.5f, sx, sy);  // over the left bar
  EXPECT_LT(sx, 0);
}

TEST(FramePacer, SixtyFramesTakeExactlyOneSecondOfCounter) {
  const uint64_t frequency = 1000000007;  // not a multiple of 60
  FramePacer pacer(frequency);
  pacer.reset(0);
  uint64_t now = 0, last = 0;
  for (int i = 0; i < 60; ++i) {
    last = pacer.deadlineFor(now);
    now = last;  // the frame is shown exactly when due
  }
  EXPECT_EQ(last, frequency);
}

TEST(FramePacer, LateFrameIsShownAtOnceAndTheGridHolds) {
  FramePacer pacer(6000);  // 100 counts per frame
  pacer.reset(0);
  EXPECT_EQ(pacer.deadlineFor(10), 100u);
  EXPECT_EQ(pacer.deadlineFor(250), 250u);  // missed its tick at 200: no wait
  EXPECT_EQ(pacer.deadlineFor(260), 300u);  // back on the grid
}

TEST(FramePacer, FarBehindRestartsInsteadOfBursting) {
  FramePacer pacer(6000);
  pacer.reset(0);
  EXPECT_EQ(pacer.deadlineFor(5000), 5000u);  // a long stall
  // The next frames are spaced a full period apart from the stall on.
  EXPECT_EQ(pacer.deadlineFor(5001), 5100u);
  EXPECT_EQ(pacer.deadlineFor(5100), 5200u);
}

TEST(FramePacer, SleepsToTheSpinMarginInNanosecondsOfAnyCounter) {
  struct Case {
    uint64_t now, deadline, frequency, sleepNs;
  };
  const uint64_t spinNs = kSpinMicros * 1000;
  const Case cases[] = {
      {0, 16666667, 1000000000, 16666667 - spinNs},          // a whole frame ahead, ns counter
      {5, 5 + 16667, 1000000, 16667000 - spinNs},            // microsecond counter
      {0, 10000000, 1000000007, 9999999 - spinNs},           // odd frequency: rounded down
      {100, 100 + spinNs, 1000000000, 0},                    // within the margin: spin only
      {100, 90, 1000000000, 0},                              // past
      {uint64_t(1) << 62, (uint64_t(1) << 62) + 3000000000, 3000000000, 1000000000 - spinNs},  // large counters
      {0, 5, 0, 0},                                          // no counter
  };
  for (const Case& c : cases)
    EXPECT_EQ(sleepBeforeSpinNs(c.now, c.deadline, c.frequency), c.sleepNs) << c.now << " " << c.deadline;
}

TEST(KeyMap, GameKeysAndTheirNeighbours) {
  struct Case {
    SDL_Scancode scancode;
    int code;
  };
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, KEY_ESCAPE}, {SDL_SCANCODE_Q, KEY_Q},     {SDL_SCANCODE_W, KEY_W},
      {SDL_SCANCODE_Y, KEY_Y},           {SDL_SCANCODE_P, KEY_P},     {SDL_SCANCODE_RETURN, KEY_RETURN},
      {SDL_SCANCODE_KP_ENTER, KEY_RETURN}, {SDL_SCANCODE_A, KEY_A},   {SDL_SCANCODE_S, KEY_S},
      {SDL_SCANCODE_D, KEY_D},           {SDL_SCANCODE_Z, KEY_Z},     {SDL_SCANCODE_X, KEY_X},
      {SDL_SCANCODE_SPACE, KEY_SPACE},   {SDL_SCANCODE_UP, KEY_UP},   {SDL_SCANCODE_LEFT, KEY_LEFT},
      {SDL_SCANCODE_RIGHT, KEY_RIGHT},   {SDL_SCANCODE_DOWN, KEY_DOWN},
      {SDL_SCANCODE_1, 0x02},            {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_LSHIFT, 0x2A},
      {SDL_SCANCODE_RCTRL, 0x9D},        {SDL_SCANCODE_KP_8, 0x48},   {SDL_SCANCODE_DELETE, 0xD3},
      {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(keyCodeOf(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
  EXPECT_EQ(scancodeOf(KEY_RETURN), SDL_SCANCODE_RETURN);
  // No two different keys of the main block share a code by accident.
  int codesSeen[256] = {};
  for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_0; ++s) ++codesSeen[keyCodeOf(SDL_Scancode(s))];
  for (int code = 1; code < 256; ++code) EXPECT_LE(codesSeen[code], 1) << code;
}

}  // namespace
}  // namespace pf::sdl
