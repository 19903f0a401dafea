// The weapons and the items on the real backend (needs a display; the test
// command runs under Xvfb) over the generated table: shots in flight, a bomb
// going off at the rim with its gas cloud, and a row of dropped items.
// Screenshots go to <build>/screenshots/weapons_*.png for a look by eye.
#include <gtest/gtest.h>

#include <algorithm>

#include "play_screens.h"

namespace {

using screens::changed;
using screens::Pixels;

constexpr float PI = 3.14159265f;

class WeaponScreens : public screens::PlayScreens {
 protected:
  WeaponScreens() : PlayScreens("weapons") {}
};

TEST_F(WeaponScreens, ShotsInFlight) {
  // The start point, looking over the open table toward the origin.
  const Pixels calm = frames(20);
  key(SDL_SCANCODE_Z, true);
  const Pixels firing = frames(30);
  key(SDL_SCANCODE_Z, false);
  save(firing, "shots_third_person");
  EXPECT_EQ(std::count_if(tank->shots.begin(), tank->shots.end(), [](const dv::PlayerShot& s) { return s.active; }), 5);
  // Small bright dots in a line along the aim, between the turret and the horizon.
  EXPECT_GT(changed(calm, firing, 280, 180, 360, 320), 12);

  // The first-person view, aimed a little down: the stream runs away from the eye.
  key(SDL_SCANCODE_Q, true);
  frame();
  key(SDL_SCANCODE_Q, false);
  tank->pitch = -0.05f;
  const Pixels calmFirst = frames(40);
  key(SDL_SCANCODE_Z, true);
  const Pixels firingFirst = frames(20);
  key(SDL_SCANCODE_Z, false);
  save(firingFirst, "shots_first_person");
  EXPECT_GT(changed(calmFirst, firingFirst, 0, 0, 640, 480), 40);
}

TEST_F(WeaponScreens, BombGasCloudAtTheRim) {
  // 700 short of the rim at x = -7500, aiming at it: the bomb meets it in its
  // 14th step, and the cloud grows in the frames after.
  place({-6800, 124, 0}, PI);
  tank->bombCharge = 300;
  const Pixels calm = frames(10);
  key(SDL_SCANCODE_X, true);
  frame();
  key(SDL_SCANCODE_X, false);
  save(frames(6), "bomb_in_flight");
  int waited = 0;
  while (!tank->bombs[0].exploding && waited++ < 30) frame();
  ASSERT_TRUE(tank->bombs[0].exploding);
  const Pixels cloud = frames(6);
  save(cloud, "bomb_gas_cloud");
  EXPECT_GT(tank->bombs[0].cloudFrame, 5);
  EXPECT_GT(changed(calm, cloud, 160, 60, 480, 300), 2000);
  frames(12);
  EXPECT_FALSE(tank->bombs[0].exploding);
}

TEST_F(WeaponScreens, DroppedItems) {
  // All nine kinds in a row 700 ahead of the tank, across the view, spinning.
  place({3000, 124, 3000}, 3 * PI / 4);
  const Pixels empty = frames(10);
  const pf::Vec3 ahead = tank->position + 700.0f * tank->aimDir;
  const pf::Vec3 across{-tank->aimDir.z, 0, tank->aimDir.x};
  for (int kind = 0; kind < dv::ITEM_KIND_COUNT; ++kind) {
    const pf::Vec3 p = ahead + float(kind - 4) * 110.0f * across;
    dv::spawnItem(world, kind, p.x, 20, p.z);
  }
  const Pixels items = frames(20);
  save(items, "dropped_items");
  EXPECT_GT(changed(empty, items, 0, 120, 640, 360), 3000);
  int active = 0;
  for (const dv::Item& item : world.items) active += item.active ? 1 : 0;
  EXPECT_EQ(active, 9);
}

}  // namespace
