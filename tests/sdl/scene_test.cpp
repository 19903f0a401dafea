// A known scene drawn by the real renderer and read back from the screen:
// a lit box, a picture, Japanese text, rectangles and a circle, in call
// order. The picture is saved for a human to look at.
#include <SDL_image.h>

#include <cmath>

#include "platform/core/text/font.h"
#include "platform/gl/camera.h"
#include "scene_files.h"
#include "sdl_fixture.h"

namespace pf::test {
namespace {

// Screen pixel of a world point under a camera.
void pixelOf(Vec3 eye, Vec3 target, Vec3 p, int& x, int& y) {
  Mat4 view;
  gl::lookAtLH(eye, target, view);
  const gl::Vec4 c =
      gl::toClip(p, multiply(view, gl::perspectiveLHForGl(gl::kFovY, gl::kAspect, gl::kNear, gl::kFar)));
  x = int((c.x / c.w + 1.0f) * 0.5f * SCREEN_W);
  y = int((1.0f - c.y / c.w) * 0.5f * SCREEN_H);
}

// Mean brightness (r + g + b) of a 5 x 5 patch.
int patch(const Screen& s, int x, int y) {
  int sum = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) sum += s.brightness(x + dx, y + dy);
  return sum / 25;
}

class Scene : public SdlPlatform {
 protected:
  const Vec3 eye{350, 300, -600}, target{0, 0, 0};

  int box = -1, picture = -1;

  void SetUp() override {
    SdlPlatform::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A grey box of half size 100 at the origin.
    MqoMaterial grey{0.9f, 0.9f, 0.9f, 1, 0.8f, 0.6f, 0, ""};
    ASSERT_TRUE(writeMqo(tempPath("box.mqo"), {grey}, boxQuads({0, 0, 0}, 100, {0})));
    box = loadModel(tempPath("box.mqo").c_str());
    ASSERT_GE(box, 0);
    // A 4 x 4 picture: red, green / blue, white quadrants.
    std::vector<uint8_t> rgba(4 * 4 * 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        uint8_t* p = &rgba[size_t(y * 4 + x) * 4];
        const bool right = x >= 2, bottom = y >= 2;
        p[0] = (!bottom && !right) || (bottom && right) ? 255 : 0;
        p[1] = (!bottom && right) || (bottom && right) ? 255 : 0;
        p[2] = bottom ? 255 : 0;
        p[3] = 255;
      }
    ASSERT_TRUE(writePng(tempPath("quads.png"), 4, 4, rgba));
    picture = loadImage(tempPath("quads.png").c_str());
    ASSERT_GE(picture, 0);
  }

  void drawScene() {
    clearScreen();
    setCamera(eye, target);
    setPointLight({1200, 150, 0}, 90000, 0.1f, 0.0001f, 0);  // off to the box's +X side
    drawModel(box);
    drawImage(picture, 20, 20, 140, 110);
    drawRect(200, 300, 260, 340, rgb(255, 0, 255));
    drawCircle(520, 380, 20, rgb(0, 255, 0));
    setTextSize(20);
    drawText(300, 20, "続行 Score：123", rgb(255, 255, 255));
  }
};

TEST_F(Scene, DrawsEveryKindOfElementWhereItBelongs) {
  drawScene();
  const Screen s = screen();
  ASSERT_TRUE(s.savePng(screenshotPath("sdl_scene.png")));

  // Background stays black where nothing was drawn.
  EXPECT_EQ(s.brightness(5, 200), 0);

  // The rectangle covers exactly x 200..259, y 300..339.
  const Rgb magenta{255, 0, 255};
  EXPECT_EQ(s.count(195, 295, 265, 345, magenta), 60 * 40);
  EXPECT_EQ(s.count(200, 300, 260, 340, magenta), 60 * 40);

  // The circle: 2r + 1 pixels across, round.
  const Rgb green{0, 255, 0};
  EXPECT_EQ(s.count(499, 380, 542, 381, green), 41);
  EXPECT_EQ(s.count(520, 359, 521, 402, green), 41);
  EXPECT_EQ(s.count(536, 364, 537, 365, green), 0);  // beyond the radius on the diagonal
  const int area = s.count(490, 350, 550, 410, green);
  EXPECT_NEAR(area, 3.14159 * 20.5 * 20.5, 40);

  // The picture's four quadrants, stretched over (20, 20)-(140, 110).
  auto near = [](Rgb a, Rgb b) {
    return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40;
  };
  EXPECT_TRUE(near(s.at(40, 35), {255, 0, 0}));
  EXPECT_TRUE(near(s.at(120, 35), {0, 255, 0}));
  EXPECT_TRUE(near(s.at(40, 95), {0, 0, 255}));
  EXPECT_TRUE(near(s.at(120, 95), {255, 255, 255}));
  EXPECT_EQ(s.brightness(19, 60), 0);
  EXPECT_EQ(s.brightness(140, 60), 0);

  // Text: lit pixels inside its box, none outside it.
  const std::string text = "続行 Score：123";
  const int width = measureText(text, 20), height = fontLineHeight(20);
  ASSERT_GT(width, 100);
  EXPECT_GT(s.count(300, 20, 300 + width, 20 + height, {255, 255, 255}, 60), 100);
  int outside = 0;
  for (int y = 10; y < 20 + height + 10; ++y)
    for (int x = 290; x < 300 + width + 10; ++x)
      if ((x < 300 || x >= 300 + width + 2 || y < 20 || y >= 20 + height) && s.brightness(x, y) > 0) ++outside;
  EXPECT_EQ(outside, 0);
  // The first glyph (続) is wide and dense; the space after it is empty.
  EXPECT_GT(s.count(300, 20, 320, 20 + height, {255, 255, 255}, 60), 20);

  // The box: its +X face turns to the light and is brighter than its -Z face.
  int rx = 0, ry = 0, fx = 0, fy = 0, tx = 0, ty = 0;
  pixelOf(eye, target, {100, 0, 0}, rx, ry);
  pixelOf(eye, target, {0, 0, -100}, fx, fy);
  pixelOf(eye, target, {0, 100, 0}, tx, ty);
  const int lit = patch(s, rx, ry), away = patch(s, fx, fy);
  EXPECT_GT(away, 0);          // never pitch black
  EXPECT_GT(lit, away + 150);  // clearly lit
  EXPECT_GT(patch(s, tx, ty), away);  // the top sees the light at a glancing angle
  // Grey stays grey.
  const Rgb face = s.at(rx, ry);
  EXPECT_NEAR(face.r, face.g, 3);
  EXPECT_NEAR(face.g, face.b, 3);
}

TEST_F(Scene, LaterCallsCoverEarlierOnesIn2DAnd3D) {
  int cx = 0, cy = 0;
  pixelOf(eye, target, {0, 0, -100}, cx, cy);
  clearScreen();
  setCamera(eye, target);
  drawRect(cx - 5, cy - 5, cx + 5, cy + 5, rgb(255, 0, 0));  // under the box
  drawModel(box);
  drawRect(cx + 10, cy - 5, cx + 20, cy + 5, rgb(0, 0, 255));  // over the box
  const Screen s = screen();
  const Rgb under = s.at(cx, cy);
  EXPECT_FALSE(under.r == 255 && under.g == 0 && under.b == 0) << "the box must cover the earlier rectangle";
  EXPECT_EQ(s.count(cx + 10, cy - 5, cx + 20, cy + 5, {0, 0, 255}), 100);
}

TEST_F(Scene, ClearScreenTurnsEverythingBlack) {
  drawScene();
  clearScreen();
  const Screen s = screen();
  EXPECT_EQ(s.count(0, 0, SCREEN_W, SCREEN_H, {0, 0, 0}), SCREEN_W * SCREEN_H);
}

}  // namespace
}  // namespace pf::test
