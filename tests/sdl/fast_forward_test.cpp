// Fast forward (a replay with Tab held): the window shows one presented frame
// in four; the frames between are drawn but never reach it. The platform
// clock still moves a frame per present. Read from the pictures the backend
// sends to the window.
#include "sdl_fixture.h"

namespace pf::test {
namespace {

class FastForward : public SdlPlatform {
 protected:
  void SetUp() override {
    SdlPlatform::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    backend->captureWindow(true);
    backend->setPacing(false);
  }
  void TearDown() override {
    setFastForward(1);
    SdlPlatform::TearDown();
  }
  // Presents a frame filled with grey level `level`; what the window shows then.
  int presentLevel(int level) {
    clearScreen();
    drawRect(0, 0, SCREEN_W, SCREEN_H, rgb(level, level, level));
    present();
    return window().at(320, 240).r;
  }
};

TEST_F(FastForward, ShowsEveryFourthFrameAndKeepsTheClock) {
  EXPECT_EQ(presentLevel(10), 10);  // normal speed: every frame
  const int64_t clock = clockMicros();
  setFastForward(4);
  const int shown[] = {presentLevel(20), presentLevel(30), presentLevel(40), presentLevel(50),
                       presentLevel(60), presentLevel(70), presentLevel(80), presentLevel(90)};
  const int expected[] = {10, 10, 10, 50, 50, 50, 50, 90};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(shown[i], expected[i]) << "present " << i + 1;
  EXPECT_NEAR(double(clockMicros() - clock), 8 * 1e6 / 60, 1.0) << "eight frames of the platform clock";

  setFastForward(1);
  EXPECT_EQ(presentLevel(100), 100);
  EXPECT_EQ(presentLevel(110), 110);
}

}  // namespace
}  // namespace pf::test
