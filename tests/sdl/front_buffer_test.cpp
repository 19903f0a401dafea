// Drawing to the front buffer shows in the window without a present and
// stays there through sleeps and waits; back-buffer drawing waits for the
// present. Read from the pictures the backend sends to the window.
#include "sdl_fixture.h"

namespace pf::test {
namespace {

class FrontBuffer : public SdlPlatform {
 protected:
  void SetUp() override {
    SdlPlatform::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    backend->captureWindow(true);
  }
};

TEST_F(FrontBuffer, MenuDrawsOverTheLastPresentedFrame) {
  clearScreen();
  drawRect(0, 0, SCREEN_W, SCREEN_H, rgb(0, 128, 0));
  present();
  EXPECT_EQ(window().at(320, 240).g, 128);

  // The end screen's pattern: draw to the front, then sleep.
  setDrawTarget(DrawTarget::Front);
  drawRect(100, 100, 200, 200, rgb(255, 0, 0));
  sleepMs(20);
  Screen shown = window();
  EXPECT_EQ(shown.count(100, 100, 200, 200, {255, 0, 0}), 100 * 100);
  EXPECT_EQ(shown.at(50, 50).g, 128) << "the last presented frame stays behind the menu";

  // The pause menu's pattern: draw and pump in a loop without sleeping.
  drawText(300, 300, "続行", rgb(255, 255, 255));
  bool visible = false;
  for (int i = 0; i < 200 && !visible; ++i) {
    pumpMessages();
    SDL_Delay(1);
    visible = window().count(300, 300, 340, 330, {255, 255, 255}, 40) > 20;
  }
  EXPECT_TRUE(visible);

  // Leaving the front buffer keeps what was drawn on it on screen.
  drawRect(400, 100, 450, 150, rgb(0, 0, 255));
  setDrawTarget(DrawTarget::Back);
  EXPECT_EQ(window().count(400, 100, 450, 150, {0, 0, 255}), 50 * 50);
}

TEST_F(FrontBuffer, BackBufferDrawingWaitsForThePresent) {
  clearScreen();
  present();
  drawRect(10, 10, 60, 60, rgb(255, 255, 0));
  sleepMs(20);
  pumpMessages();
  EXPECT_EQ(window().count(10, 10, 60, 60, {255, 255, 0}), 0);
  present();
  EXPECT_EQ(window().count(10, 10, 60, 60, {255, 255, 0}), 50 * 50);
}

}  // namespace
}  // namespace pf::test
