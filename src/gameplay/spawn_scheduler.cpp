#include "gameplay/spawn_scheduler.h"

#include <array>

#include "enemies/enemy_factory.h"
#include "game/access.h"
#include "game/game.h"
#include "game/world.h"

namespace dv {

namespace {

constexpr int32_t LATE_PHASE_FROM = 14400;  // clock before the increment
constexpr int SPAWN_ODDS = 180;             // one draw 0..180 per eligible record
constexpr int32_t CHASER_LIMIT = 10;
constexpr int32_t ORANGE_LIMIT = 10;
constexpr int32_t OTHER_LIMIT = 5;

// Counters per type, index 1..6; index 0 unused.
using Counters = std::array<int32_t, 7>;

// Head starts: they lower how many enemies of a type may be active at once.
Counters headStart(int32_t mode, bool late) {
  switch (mode) {
    case MODE_EASY: return late ? Counters{0, 3, 3, 3, 5, 3, 4} : Counters{0, 3, 4, 4, 7, 4, 4};
    case MODE_NORMAL: return late ? Counters{0, 0, 1, 0, 0, 0, 1} : Counters{0, 3, 2, 2, 3, 2, 3};
    case MODE_HARD: return late ? Counters{0, 0, 0, 0, 0, 0, 0} : Counters{0, 3, 2, 2, 0, 1, 2};
    default: return Counters{0, 10, 10, 10, 0, 10, 10};  // VELTO: oranges only
  }
}

// Time gates of types 2, 3, 5 and 6, on the clock after the increment.
bool gateOpen(int type, int32_t clock) {
  switch (type) {
    case 2: return clock > 7200;
    case 3:
    case 6: return clock > 10800;
    case 5: return clock > 1800;
    default: return false;
  }
}

bool luckyDraw() { return pf::randomInt(SPAWN_ODDS) == 1; }

// Whether the inactive record `e` passes its limit and gate tests; only
// then is a number drawn for it.
bool eligible(const Enemy& e, const Counters& count, const Game& g) {
  switch (e.type) {
    case 1: return count[1] < CHASER_LIMIT;
    case 2:
    case 3:
    case 5:
    case 6: return count[size_t(e.type)] < OTHER_LIMIT && gateOpen(e.type, g.frameClock);
    case 4: return g.mode == MODE_VELTO || (count[4] < ORANGE_LIMIT && g.frameClock > 3600);
    default: return false;
  }
}

}  // namespace

void scheduleSpawns(Game& game) {
  Counters count = headStart(game.mode, game.frameClock >= LATE_PHASE_FROM);
  // The game clock: the HUD, the orange box and the end checks read the
  // value left here.
  game.frameClock += 1;

  std::vector<Enemy>& pool = world().enemies;
  for (int i = int(pool.size()) - 1; i >= 0; --i) {
    const Enemy& e = pool[size_t(i)];
    if (e.active && e.type >= 1 && e.type <= 6) count[size_t(e.type)] += 1;
  }
  if (game.frameClock >= GAME_LENGTH_FRAMES) return;  // nothing spawns on the last frame

  for (int i = int(pool.size()) - 1; i >= 0; --i) {
    Enemy& e = pool[size_t(i)];
    if (e.active || !eligible(e, count, game)) continue;
    if (!luckyDraw()) continue;
    spawnEnemy(e);
    if (e.type >= 1 && e.type <= 6) count[size_t(e.type)] += 1;
  }
}

}  // namespace dv
