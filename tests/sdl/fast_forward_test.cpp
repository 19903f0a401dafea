// Fast forward (a replay with Tab held): one presented frame in four is
// drawn and reaches the window; the frames between are not drawn at all, so
// the game's logic, not the renderer, sets the speed. The platform clock
// still moves a frame per present, and the device hears nothing meanwhile.
// Read from the screen and from the pictures the backend sends to the window.
#include <memory>

#include "platform/core/audio/sound_store.h"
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
    drawLevel(level);
    present();
    return window().at(320, 240).r;
  }
  // Draws a frame of grey level `level`; what the screen holds then.
  int drawLevel(int level) {
    clearScreen();
    drawRect(0, 0, SCREEN_W, SCREEN_H, rgb(level, level, level));
    return screen().at(320, 240).r;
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

TEST_F(FastForward, OnlyTheShownFramesAreDrawn) {
  EXPECT_EQ(drawLevel(10), 10);
  present();
  setFastForward(4);
  // The first three frames' drawing is left out: the screen keeps the last
  // drawn picture; the fourth is drawn.
  int lastDrawn = 10;
  for (int frame = 1; frame <= 8; ++frame) {
    const int level = 10 + 10 * frame;
    const bool drawn = frame % 4 == 0;
    EXPECT_EQ(drawLevel(level), drawn ? level : lastDrawn) << "frame " << frame;
    if (drawn) lastDrawn = level;
    present();
  }
  // What goes to the front buffer shows whatever the frame.
  setDrawTarget(DrawTarget::Front);
  EXPECT_EQ(drawLevel(60), 60);
  setDrawTarget(DrawTarget::Back);
}

TEST_F(FastForward, IsSilentAndTheSoundGoesOnAfterwards) {
  if (!backend->audioOpen()) GTEST_SKIP() << "no audio device (SDL_AUDIODRIVER=dummy gives one)";
  auto pcm = std::make_shared<PcmBuffer>();
  pcm->sourceRate = 44100;
  pcm->sourceChannels = 2;
  pcm->samples.assign(size_t(44100) * 2, 0.25f);  // one second
  const int sound = createSoundFromPcm(pcm, "hum");
  playSound(sound, PlayMode::Once, true);
  const int64_t atStart = backend->audioFramesSubmitted();
  setFastForward(4);
  for (int i = 0; i < 40; ++i) present();
  EXPECT_EQ(backend->audioFramesSubmitted(), atStart) << "nothing reached the device";
  EXPECT_TRUE(soundPlaying(sound)) << "the mixer ran on";
  setFastForward(1);
  for (int i = 0; i < 6; ++i) present();
  EXPECT_EQ(backend->audioFramesSubmitted() - atStart, 6 * 735) << "six frames' sound at normal speed";
  for (int i = 0; i < 20; ++i) present();
  EXPECT_FALSE(soundPlaying(sound)) << "the 40 fast frames used up their part of the sound";
}

}  // namespace
}  // namespace pf::test
