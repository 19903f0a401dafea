// The tank on the real backend (needs a display; the test command runs under
// Xvfb) over the generated table: both views, driving, a ramp, a hover and the
// chase camera backed against the rim. Screenshots go to
// <build>/screenshots/tank_*.png for a look by eye.
#include <gtest/gtest.h>

#include "common/table_screens.h"

namespace {

using screens::changed;
using screens::Pixels;

class TankScreens : public screens::TableScreens {
 protected:
  TankScreens() : TableScreens("tank") {}
};

TEST_F(TankScreens, BothViewsOnTheTable) {
  // Third person at the start: the tank sits below the middle of the screen.
  const Pixels start = frames(30);
  save(start, "start_third_person");
  tank->invulnerableTimer = 3;  // the next frame is a hidden one of the blink
  const Pixels hidden = frame();
  EXPECT_GT(changed(start, hidden, 220, 240, 420, 480), 3000);  // the tank's pixels
  EXPECT_EQ(changed(start, hidden, 0, 0, 640, 160), 0);         // nothing else moved
  frames(2);

  key(SDL_SCANCODE_W, true);
  save(frames(60), "drive_third_person");
  key(SDL_SCANCODE_Q, true);
  const Pixels first = frame();
  key(SDL_SCANCODE_Q, false);
  EXPECT_EQ(tank->viewMode, -1);
  save(first, "drive_first_person");
  key(SDL_SCANCODE_W, false);
  const Pixels stopped = frames(40);
  tank->invulnerableTimer = 3;
  EXPECT_EQ(changed(stopped, frame(), 0, 0, 640, 480), 0);  // no tank in this view to blink
  for (int i = 0; i < 10; ++i) {
    mouseBy(0, -10);  // 2 degrees up each
    frame();
  }
  save(frames(1), "first_person_looking_up");
  EXPECT_NEAR(tank->pitch, 20.0f * 0.017453292f, 1e-4f);

  key(SDL_SCANCODE_Q, true);
  frame();
  key(SDL_SCANCODE_Q, false);
  EXPECT_EQ(tank->viewMode, 1);
  place({1000, 124, -4400}, 0.0f);  // at the foot of ramp B
  frames(10);
  key(SDL_SCANCODE_W, true);
  save(frames(50), "ramp_third_person");
  save(frames(60), "crate_third_person");
  key(SDL_SCANCODE_W, false);
  EXPECT_NEAR(tank->position.y, 624.0f, 1.0f);

  place({0, 124, 2500}, 1.5707964f);  // aiming -Z, back to the open table
  frames(10);
  key(SDL_SCANCODE_SPACE, true);
  save(frames(45), "hover_third_person");
  key(SDL_SCANCODE_SPACE, false);
  frames(60);

  // The chase camera 500 behind: with the rim 300 behind the tank it is inside the rim.
  place({-7200, 124, 0}, 0.0f);
  save(frames(20), "back_to_rim_third_person");
  place({-6800, 124, 0}, 0.0f);
  save(frames(20), "near_rim_third_person");
}

}  // namespace
