// What a game starts from besides its mode: the settings, the random source
// and every value that an earlier game of the same run can leave behind. A
// replay carries the state its game found, so a game that was not the first
// of its run still plays back exactly. A value that outlives a game and
// decides play belongs here, in the file format and in docs/replays.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace dv {

struct Enemy;

struct RunState {
  // The settings that affect play.
  float mouseSensitivity = 0.2f;
  int32_t viewMode = 1;

  pf::RandomState random;

  // Left behind by earlier games.
  uint32_t enemyPoolSize = 40;     // the bonus mode appends oranges that stay
  int32_t mineBurstCounter = 0;
  int32_t missileExplosionCounter = 0;
  bool viewLatch = false;          // Q held through the end of the last game
  bool bombLatch = false;
  int32_t fireCooldown = 0;
  int32_t shootSoundTimer = 0;
  bool onGround = false;           // the tank's last ground test: a jump on frame 1 reads it
  struct Cloud {                   // a bomb's gas cloud that outlived its game
    uint8_t bomb = 0;              // index in the tank's bomb pool
    uint8_t frame = 0;             // cloud frame, 0 while it waits
    pf::Vec3 position;
    bool operator==(const Cloud&) const = default;
  };
  std::vector<Cloud> clouds;
  // Where the models the tank's weapons test (hitTestedModels) stand and
  // were last prepared for collision: a record's first frame of a new life
  // is tested against its model as it stood at its last draw, maybe in an
  // earlier game. Only models moved since start-up are listed.
  struct Model {
    uint16_t record = 0;           // index in the enemy pool
    uint8_t shape = 0;             // which of its hitTestedModels
    pf::ModelPlacement placement;
    bool operator==(const Model&) const = default;
  };
  std::vector<Model> models;

  // Only for the simulator's trace: where the game sat in its run, so a
  // re-played game numbers its lines as the recorded run did.
  uint64_t presents = 0;           // frames presented before the game
  uint64_t tracedDraws = 0;        // random draws at the last frame of play before it

  bool operator==(const RunState&) const = default;
};

// The models of an enemy record that the tank's weapons test, in a fixed
// order: a chaser's three shapes, the missile tank's closed and open hull,
// a beetle's body; none for the others.
struct HitTestedModels {
  std::array<int32_t, 3> model{};
  size_t count = 0;
  const int32_t* begin() const { return model.data(); }
  const int32_t* end() const { return model.data() + count; }
  size_t size() const { return count; }
  int32_t operator[](size_t i) const { return model[i]; }
};
HitTestedModels hitTestedModels(const Enemy& enemy);

// The state as the next game would find it now.
RunState captureRunState();
// Puts it in place; the next game starts from it.
void restoreRunState(const RunState& state);

// Called after every presented frame of a recorded game, for tracedDraws.
void notePlayFrame();

}  // namespace dv
