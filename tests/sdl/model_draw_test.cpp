// How models come out on screen: orientation of the left-handed world,
// back-face culling, instancing of one mesh, transparency, material
// textures and posed (skinned) vertices.
#include "platform/core/model/model_instances.h"
#include "scene_files.h"
#include "sdl_fixture.h"

namespace pf::test {
namespace {

const MqoMaterial kRed{1, 0, 0, 1, 0.8f, 0.6f, 0, ""};
const MqoMaterial kBlue{0, 0, 1, 1, 0.8f, 0.6f, 0, ""};

bool reddish(Rgb c) { return c.r > 60 && c.r > 2 * c.b && c.r > 2 * c.g; }
bool bluish(Rgb c) { return c.b > 60 && c.b > 2 * c.r && c.b > 2 * c.g; }

class ModelDraw : public SdlPlatform {
 protected:
  // Two quads facing -Z at z = 0: red on +X, blue on -X.
  int sign = -1;
  void SetUp() override {
    SdlPlatform::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(writeMqo(tempPath("sign.mqo"), {kRed, kBlue},
                         {frontQuad(20, -100, 220, 100, 0, 0), frontQuad(-220, -100, -20, 100, 0, 1)}));
    sign = loadModel(tempPath("sign.mqo").c_str());
    ASSERT_GE(sign, 0);
  }
  Screen view(Vec3 eye, Vec3 target, const std::vector<int>& models) {
    clearScreen();
    setCamera(eye, target);
    setPointLight(eye, 90000, 1, 0, 0);
    for (int m : models) drawModel(m);
    return screen();
  }
};

TEST_F(ModelDraw, PlusXIsRightAndTurningRightMovesTheViewRight) {
  const Screen ahead = view({0, 0, -1000}, {0, 0, 0}, {sign});
  EXPECT_TRUE(reddish(ahead.at(400, 240))) << "+X must show on the right: the world is not mirrored";
  EXPECT_TRUE(bluish(ahead.at(240, 240)));
  EXPECT_EQ(ahead.brightness(320, 100), 0);
  // Aim the camera to the right: the sign slides left on screen.
  const Screen turned = view({0, 0, -1000}, {300, 0, 0}, {sign});
  EXPECT_TRUE(reddish(turned.at(240, 240)));
  EXPECT_EQ(turned.brightness(420, 240), 0);
  ahead.savePng(screenshotPath("sdl_sign.png"));
}

TEST_F(ModelDraw, BackFacesAreCulled) {
  // From behind (+Z looking toward -Z) the quads show their backs: nothing drawn.
  const Screen behind = view({0, 0, 1000}, {0, 0, 0}, {sign});
  EXPECT_EQ(behind.count(0, 0, SCREEN_W, SCREEN_H, {0, 0, 0}), SCREEN_W * SCREEN_H);
  // From inside a closed box nothing shows either; from outside, it does.
  ASSERT_TRUE(writeMqo(tempPath("box.mqo"), {kRed}, boxQuads({0, 0, 0}, 300, {0})));
  const int box = loadModel(tempPath("box.mqo").c_str());
  EXPECT_EQ(view({0, 0, 0}, {0, 0, 1}, {box}).brightness(320, 240), 0);
  EXPECT_GT(view({0, 0, -1500}, {0, 0, 0}, {box}).brightness(320, 240), 0);
}

// A model larger than the view is deep (the game's stage with its room) shows
// past the far plane, behind what stands in front of it; anything smaller
// still ends at the far plane.
TEST_F(ModelDraw, SceneryLargerThanTheViewShowsPastTheFarPlane) {
  ASSERT_TRUE(writeMqo(tempPath("far_wall.mqo"), {kBlue}, {frontQuad(-30000, -30000, 30000, 30000, 20000, 0)}));
  ASSERT_TRUE(writeMqo(tempPath("far_sign.mqo"), {kRed}, {frontQuad(-3000, -3000, 3000, 3000, 15000, 0)}));
  const int wall = loadModel(tempPath("far_wall.mqo").c_str());
  const int farSign = loadModel(tempPath("far_sign.mqo").c_str());
  const Screen s = view({0, 0, -1000}, {0, 0, 0}, {wall, farSign, sign});
  EXPECT_TRUE(bluish(s.at(40, 40))) << "the wall 21000 away shows";
  EXPECT_TRUE(bluish(s.at(320, 170))) << "the small sign 16000 away stays beyond the far plane";
  EXPECT_TRUE(reddish(s.at(400, 240))) << "the near sign stands in front of the wall";
  s.savePng(screenshotPath("sdl_scenery.png"));
}

TEST_F(ModelDraw, MirroringScaleKeepsFrontFacesVisible) {
  setModelScale(sign, {-1, 1, 1});  // red now on -X, still facing -Z
  const Screen s = view({0, 0, -1000}, {0, 0, 0}, {sign});
  EXPECT_TRUE(reddish(s.at(240, 240)));
  EXPECT_TRUE(bluish(s.at(400, 240)));
}

TEST_F(ModelDraw, InstancesOfOneMeshEachDrawWhereTheyStandAndOnlyInView) {
  ASSERT_TRUE(writeMqo(tempPath("cube.mqo"), {kRed}, boxQuads({0, 0, 0}, 40, {0})));
  std::vector<int> cubes;
  const float xs[] = {-300, 0, 300};
  for (float x : xs) {
    cubes.push_back(loadModel(tempPath("cube.mqo").c_str()));
    setModelPosition(cubes.back(), {x, 0, 0});
  }
  backend->takeDrawCounts();
  const Screen s = view({0, 0, -1000}, {0, 0, 0}, cubes);
  const SdlBackend::DrawCounts counts = backend->takeDrawCounts();
  EXPECT_EQ(counts.drawCalls, 1) << "one mesh, one material: one instanced call";
  EXPECT_EQ(counts.triangles, 3 * 12);
  for (float x : xs) {
    const int px = int(320 + x / 577.35f * 320 * 0.75f);  // tan(30) * 1000 = 577.35 at the cube's front
    EXPECT_TRUE(reddish(s.at(px, 240))) << "cube at x = " << x;
  }
  EXPECT_EQ(s.brightness(320 - 80, 240), 0);
  // Looking along -X at the third, moved there: the other two are out of
  // view and are not drawn at all.
  setModelPosition(cubes[2], {-1000, 0, -1000});
  view({0, 0, -1000}, {-1000, 0, -1000}, cubes);
  EXPECT_EQ(backend->takeDrawCounts().triangles, 12);
}

TEST_F(ModelDraw, TransparentMaterialsBlendOverOpaqueDrawnLater) {
  // A half-transparent blue pane in front, drawn before the red wall behind it.
  MqoMaterial glass = kBlue;
  glass.a = 0.5f;
  ASSERT_TRUE(writeMqo(tempPath("glass.mqo"), {glass}, {frontQuad(-150, -150, 150, 150, -200, 0)}));
  ASSERT_TRUE(writeMqo(tempPath("wall.mqo"), {kRed}, {frontQuad(-400, -300, 400, 300, 0, 0)}));
  const int pane = loadModel(tempPath("glass.mqo").c_str());
  const int wall = loadModel(tempPath("wall.mqo").c_str());
  const Screen s = view({0, 0, -1000}, {0, 0, 0}, {pane, wall});
  const Rgb mixed = s.at(320, 240);
  EXPECT_GT(mixed.r, 40);
  EXPECT_GT(mixed.b, 40);
  EXPECT_TRUE(reddish(s.at(320, 135)));  // the wall alone, above the pane
}

TEST_F(ModelDraw, MaterialTexturesFollowTheirUvs) {
  // 2 x 2 texture: red, green / blue, white, with uv (0,0) at the top left.
  const std::vector<uint8_t> texels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  ASSERT_TRUE(writePng(tempPath("tex.png"), 2, 2, texels));
  MqoMaterial textured{1, 1, 1, 1, 0.8f, 0.6f, 0, "tex.png"};
  ASSERT_TRUE(writeMqo(tempPath("panel.mqo"), {textured}, {frontQuad(-200, -200, 200, 200, 0, 0)}));
  const int panel = loadModel(tempPath("panel.mqo").c_str());
  const Screen s = view({0, 0, -1000}, {0, 0, 0}, {panel});
  const int l = 320 - 50, r = 320 + 50, t = 240 - 50, b = 240 + 50;
  EXPECT_TRUE(reddish(s.at(l, t)));
  const Rgb topRight = s.at(r, t), bottomRight = s.at(r, b);
  EXPECT_TRUE(topRight.g > 2 * topRight.r && topRight.g > 2 * topRight.b);
  EXPECT_TRUE(bluish(s.at(l, b)));
  EXPECT_TRUE(bottomRight.r > 150 && bottomRight.g > 150 && bottomRight.b > 150);
}

TEST_F(ModelDraw, PosedVerticesAreUploadedWhenThePoseChanges) {
  InstanceState* state = findInstanceState(sign);
  ASSERT_NE(state, nullptr);
  const Screen rest = view({0, 0, -1000}, {0, 0, 0}, {sign});
  ASSERT_TRUE(reddish(rest.at(400, 240)));
  // Pose: every vertex moved 400 up, out of the middle row.
  state->view.posedPositions = {state->view.data->frames[0].positions};
  for (Vec3& p : state->view.posedPositions[0]) p.y += 400;
  ++state->view.poseVersion;
  const Screen posed = view({0, 0, -1000}, {0, 0, 0}, {sign});
  EXPECT_EQ(posed.brightness(400, 240), 0);
  EXPECT_TRUE(reddish(posed.at(400, 60)));
  // Back to rest.
  state->view.posedPositions.clear();
  ++state->view.poseVersion;
  EXPECT_TRUE(reddish(view({0, 0, -1000}, {0, 0, 0}, {sign}).at(400, 240)));
}

}  // namespace
}  // namespace pf::test
