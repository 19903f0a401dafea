#include "replay/checkpoint.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "enemies/types/enemy_types.h"
#include "game/access.h"
#include "game/game.h"
#include "game/world.h"
#include "platform/platform.h"
#include "player/aiming.h"
#include "player/bombs.h"
#include "player/player.h"
#include "player/shots.h"
#include "replay/run_state.h"
#include "weapons/missiles.h"

namespace dv {

namespace {

constexpr uint64_t P1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t P2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t P3 = 0x165667B19E3779F9ull;
constexpr uint64_t P4 = 0x85EBCA77C2B2AE63ull;
constexpr uint64_t P5 = 0x27D4EB2F165667C5ull;

constexpr bool LITTLE_ENDIAN_HOST = std::endian::native == std::endian::little;

uint64_t read64(const uint8_t* p) {
  uint64_t v = 0;
  if constexpr (LITTLE_ENDIAN_HOST) {
    std::memcpy(&v, p, 8);
  } else {
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  }
  return v;
}

uint32_t read32(const uint8_t* p) {
  uint32_t v = 0;
  if constexpr (LITTLE_ENDIAN_HOST) {
    std::memcpy(&v, p, 4);
  } else {
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  }
  return v;
}

uint64_t xxRound(uint64_t acc, uint64_t input) { return std::rotl(acc + input * P2, 31) * P1; }

uint64_t mergeRound(uint64_t acc, uint64_t v) { return (acc ^ xxRound(0, v)) * P1 + P4; }

// Little-endian fields into the front of a buffer that only grows: a
// checkpoint allocates nothing once the buffer has held the largest state.
class StateWriter {
 public:
  explicit StateWriter(std::vector<uint8_t>& out) : out_(out) {}
  size_t size() const { return size_; }

  void u8(uint32_t v) { put(uint8_t(v)); }
  void u32(uint32_t v) { put(v); }
  void u64(uint64_t v) { put(v); }
  void i32(int32_t v) { put(uint32_t(v)); }
  void flag(bool v) { put(uint8_t(v ? 1 : 0)); }
  void f32(float v) { put(std::bit_cast<uint32_t>(v)); }
  void vec(pf::Vec3 v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
  }
  // The three columns a transform uses; the fourth is always 0, 0, 0, 1.
  void affine(const pf::Mat4& m) {
    for (const auto& row : m.m)
      for (int col = 0; col < 3; ++col) f32(row[col]);
  }
  void hit(const pf::CollisionHit& h) {
    i32(h.hit);
    vec(h.position);
    i32(h.triangle);
    vec(h.normal);
  }
  void words(const uint32_t* w, size_t n) {
    if constexpr (LITTLE_ENDIAN_HOST) {
      std::memcpy(grow(4 * n), w, 4 * n);
    } else {
      for (size_t i = 0; i < n; ++i) u32(w[i]);
    }
  }

 private:
  uint8_t* grow(size_t n) {
    if (size_ + n > out_.size()) out_.resize(std::max<size_t>({2 * out_.size(), size_ + n, 4096}));
    uint8_t* at = out_.data() + size_;
    size_ += n;
    return at;
  }
  template <typename T>
  void put(T v) {
    uint8_t* at = grow(sizeof(T));
    if constexpr (LITTLE_ENDIAN_HOST) {
      std::memcpy(at, &v, sizeof(T));
    } else {
      for (size_t i = 0; i < sizeof(T); ++i) at[i] = uint8_t(uint64_t(v) >> (8 * i));
    }
  }
  std::vector<uint8_t>& out_;
  size_t size_ = 0;
};

// The random source's position: with the state a game starts from carried
// whole, the draws made since and the place in the state words say where
// it stands; the next word makes sure.
void writeRandomPosition(StateWriter& w, const pf::RandomState& r) {
  w.u64(r.draws);
  w.u32(r.index);
  w.u32(r.words[r.index % uint32_t(pf::Random::STATE_WORDS)]);
}

// What every frame's checkpoint holds besides the clock and the random
// source: the tank as the player sees it, and the counters of the run.
void writeTank(StateWriter& w, const Player& p) {
  w.vec(p.position);
  w.vec(p.velocity);
  w.vec(p.aimDir);
  w.f32(p.yaw);
  w.f32(p.pitch);
  w.f32(p.verticalSpeed);
  w.f32(p.mouseSensitivity);
  for (int32_t v : {p.viewMode, p.hp, p.score, p.bombCharge, p.jumpEnergy, p.invulnerableTimer, p.rapidFireFrames,
                    p.scoreLockFrames})
    w.i32(v);
  w.flag(viewLatchSet());
  w.flag(bombLatch);
  w.i32(fireCooldown);
  w.i32(shootSoundTimer);
  w.i32(mineBurstCounter());
  w.i32(missileExplosionCounter());
}

void writePlayer(StateWriter& w, const Player& p) {
  writeTank(w, p);
  w.vec(p.prevPosition);
  w.vec(p.contactPush);
  w.vec(p.aimBase);
  w.vec(p.heading);
  for (int32_t v : {p.aimLength, p.speed, p.bodyRadius, p.rideHeight, p.scoreSnapshot}) w.i32(v);
  w.hit(p.groundHit);
  for (size_t i = 0; i < p.shots.size(); ++i) {
    const PlayerShot& s = p.shots[i];
    if (!s.active) continue;  // a shot is written whole when it is fired
    w.u32(uint32_t(i));
    w.vec(s.position);
    w.vec(s.direction);
    w.vec(s.velocity);
  }
  w.u32(UINT32_MAX);
  for (size_t i = 0; i < p.bombs.size(); ++i) {
    const PlayerBomb& b = p.bombs[i];
    if (!b.flying && !b.exploding) continue;
    w.u32(uint32_t(i));
    w.flag(b.flying);
    w.flag(b.exploding);
    w.i32(b.cloudFrame);
    w.vec(b.position);
    if (b.flying) w.vec(b.velocity);  // a cloud keeps its bomb's last, unread
  }
  w.u32(UINT32_MAX);
}

// The shape an enemy shows now, among the models it owns: which of the
// chaser's three, whether the missile tank's hatch is open.
uint32_t shapeOf(const Enemy& e) {
  if (e.model == e.variantModelB || e.model == e.openModel) return 1;
  if (e.model == e.variantModelR) return 2;
  return 0;
}

// A record that is not active is written again whole when it is spawned;
// only its weapons, which outlive it, and the models its next life's first
// frame is tested against stay in play meanwhile.
void writeEnemy(StateWriter& w, const Enemy& e) {
  w.i32(e.type);
  w.flag(e.active);
  if (e.active) {
    w.u32(shapeOf(e));
    w.vec(e.position);
    w.vec(e.velocity);
    w.vec(e.toPlayer);
    w.f32(e.verticalSpeed);
    for (int32_t v : {e.state, e.hp, e.speed, e.scoreValue, e.contactDamage, e.radius, e.height, e.alertRadius,
                      e.attackTimer, e.animLength, e.animClock})
      w.i32(v);
    w.flag(e.modelHitTest);
    for (const HitSphere& s : e.hitSpheres) {
      w.vec(s.center);
      w.i32(s.radius);
    }
  }
  for (size_t i = 0; i < e.missiles.size(); ++i) {
    const Missile& m = e.missiles[i];
    if (!m.active && !m.exploding) continue;
    w.u32(uint32_t(i));
    w.flag(m.active);
    w.flag(m.exploding);
    w.vec(m.position);
    w.vec(m.velocity);
    w.vec(m.target);
    w.i32(m.lifeTimer);
  }
  for (size_t i = 0; i < e.bombs.size(); ++i) {
    const Bomb& b = e.bombs[i];
    if (!b.active) continue;
    w.u32(uint32_t(i));
    w.flag(b.bursting);
    w.i32(b.burstFrame);
    w.vec(b.position);
    w.vec(b.velocity);
    w.i32(b.lifeTimer);
  }
  for (size_t i = 0; i < e.needles.size(); ++i) {
    const NeedleMine& n = e.needles[i];
    if (!n.active) continue;
    w.u32(uint32_t(i));
    w.flag(n.landed);
    w.flag(n.triggered);
    w.i32(n.needleGrowth);
    w.vec(n.position);
    w.vec(n.velocity);
    w.i32(n.lifeTimer);
  }
  w.u32(UINT32_MAX);
  // Where the weapons find each model until its next refresh, and the turn
  // that refresh takes up; the position is always set again before it.
  for (int32_t model : hitTestedModels(e)) {
    const pf::ModelPlacement m = pf::modelPlacement(model, 0);
    w.flag(m.collisionReady);
    w.affine(m.collisionAt);
    w.flag(m.useAxes);
    w.vec(m.useAxes ? m.axisZ : m.angles);
  }
}

void writeItem(StateWriter& w, const Item& item) {
  w.flag(item.active);
  if (!item.active) return;  // a dropped item is written whole
  w.i32(item.kind);
  w.i32(item.lifeTimer);
  w.vec(item.position);
}

}  // namespace

uint64_t xxh64(const void* data, size_t size, uint64_t seed) {
  const auto* p = static_cast<const uint8_t*>(data);
  const uint8_t* const end = p + size;
  uint64_t h;
  if (size >= 32) {
    uint64_t v1 = seed + P1 + P2, v2 = seed + P2, v3 = seed, v4 = seed - P1;
    const uint8_t* const limit = end - 32;
    do {
      v1 = xxRound(v1, read64(p));
      v2 = xxRound(v2, read64(p + 8));
      v3 = xxRound(v3, read64(p + 16));
      v4 = xxRound(v4, read64(p + 24));
      p += 32;
    } while (p <= limit);
    h = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
    h = mergeRound(h, v1);
    h = mergeRound(h, v2);
    h = mergeRound(h, v3);
    h = mergeRound(h, v4);
  } else {
    h = seed + P5;
  }
  h += uint64_t(size);
  for (; p + 8 <= end; p += 8) h = std::rotl(h ^ xxRound(0, read64(p)), 27) * P1 + P4;
  if (p + 4 <= end) {
    h = std::rotl(h ^ uint64_t(read32(p)) * P1, 23) * P2 + P3;
    p += 4;
  }
  for (; p < end; ++p) h = std::rotl(h ^ *p * P5, 11) * P1;
  h ^= h >> 33;
  h *= P2;
  h ^= h >> 29;
  h *= P3;
  h ^= h >> 32;
  return h;
}

size_t serialiseFrameState(std::vector<uint8_t>& out) {
  StateWriter w(out);
  const Game& g = game();
  w.i32(g.mode);
  w.i32(g.frameClock);
  w.flag(g.running);
  writeRandomPosition(w, pf::randomState());
  w.u32(uint32_t(world().enemies.size()));
  writeTank(w, player());
  return w.size();
}

size_t serialisePlayState(std::vector<uint8_t>& out) {
  StateWriter w(out);
  const Game& g = game();
  w.i32(g.mode);
  w.i32(g.frameClock);
  w.flag(g.running);

  const pf::RandomState& random = pf::randomState();
  writeRandomPosition(w, random);
  w.words(random.words.data(), random.words.size());

  writePlayer(w, player());
  const World& world = dv::world();
  w.u32(uint32_t(world.enemies.size()));
  for (const Enemy& e : world.enemies) writeEnemy(w, e);
  w.u32(uint32_t(world.items.size()));
  for (const Item& item : world.items) writeItem(w, item);
  return w.size();
}

uint64_t CheckpointChain::advance(int32_t frame) {
  used_ = interval_ > 0 && frame % interval_ == 0 ? serialisePlayState(buffer_) : serialiseFrameState(buffer_);
  chain_ = xxh64(buffer_.data(), used_, chain_);
  return chain_;
}

uint64_t CheckpointChain::finish() {
  used_ = serialisePlayState(buffer_);
  chain_ = xxh64(buffer_.data(), used_, chain_);
  return chain_;
}

}  // namespace dv
