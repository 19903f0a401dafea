// Every file the game loads is in the run folder and loads through the game
// library's own readers.
#include <gtest/gtest.h>

#include "assets/asset_paths.h"
#include "platform/core/base/services.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace {

using namespace assets_test;

// Each test starts the headless platform and shuts it down afterwards, so loaded handles and
// caches do not carry over from one test to the next.
class AssetLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::installHeadless();
    ASSERT_EQ(pf::start(), 0);
  }
  void TearDown() override { pf::shutdown(); }
};

TEST_F(AssetLoading, EveryModelLoadsWithGeometryInFrameZero) {
  for (const std::string& f : modelFiles()) {
    int m = pf::loadModel(runPath("model/" + f).c_str());
    ASSERT_NE(m, -1) << f;
    // Exactly one frame per model: frame zero holds all the geometry.
    EXPECT_EQ(pf::frameCount(m), 1) << f;
  }
}

TEST_F(AssetLoading, EveryPictureLoadsAt640By480) {
  for (const std::string& f : imageFiles()) {
    int image = pf::loadImage(runPath("image/" + f).c_str());
    ASSERT_NE(image, -1) << f;
    int w = 0, h = 0;
    ASSERT_TRUE(pf::imageSize(image, w, h)) << f;
    EXPECT_EQ(w, 640) << f;
    EXPECT_EQ(h, 480) << f;
  }
}

TEST_F(AssetLoading, EverySoundLoads) {
  for (const std::string& f : soundFiles()) EXPECT_NE(pf::loadSound(runPath("sound/" + f).c_str()), -1) << f;
}

TEST_F(AssetLoading, TheAppleCarriesItsThreeMotions) {
  int apple = pf::loadModel(runPath("model/apple.pmd").c_str());
  ASSERT_NE(apple, -1);
  // Idle loops about 60 frames, alert about 40, chase about 20.
  const float lengths[3] = {60, 40, 20};
  for (int i = 0; i < 3; ++i) {
    int a = pf::attachAnimation(apple, i);
    ASSERT_NE(a, -1) << i;
    // Each motion's total time may differ by up to 5 from the expected length.
    EXPECT_NEAR(pf::animationTotalTime(apple, a), lengths[i], 5.0f) << i;
    // Detaching before the next index is attached means each motion is on the model on its own.
    pf::detachAnimation(apple, a);
  }
  // Index 3 must fail, so the apple has exactly the three motions.
  EXPECT_EQ(pf::attachAnimation(apple, 3), -1);
}

}  // namespace
