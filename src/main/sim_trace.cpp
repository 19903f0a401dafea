/*
 * Writes one JSON Lines record per presented frame of play from the game's current state.
 * TraceWriter owns the output file and two running baselines: the offset added to the backend's
 * present count, and the random-draw total seen at the previous line. writeFrame fills a JsonLine
 * by calling the free writer functions in a fixed order, and writes the finished object followed
 * by a newline. Each writer reads the global game, player or world, or the backend's records of
 * the last present. continueRun arms a one-time adjustment that the next writeFrame applies before
 * writing.
 */
#include "main/sim_trace.h"

#include <array>

#include "enemies/types/enemy_types.h"
#include "game/access.h"
#include "game/game.h"
#include "game/world.h"
#include "platform/core/base/context.h"
#include "player/aiming.h"
#include "player/player.h"
#include "weapons/missiles.h"

namespace sim {

bool TraceWriter::open(const std::string& path) {
  // Any earlier file is closed first, and "wb" truncates the new one.
  close();
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void TraceWriter::close() {
  // file_ is left null, so a second call, such as the destructor's, does nothing more.
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void TraceWriter::writeFrame(const pf::HeadlessBackend& backend) {
  // With no open file nothing is computed either, and a pending continueRun stays pending.
  if (!file_) return;
  if (continuing_) {
    continuing_ = false;
    // For example, with presentsBefore 120 and a first traced present at backend count 5, the
    // offset is 116. That line then says present 121, one past presentsBefore.
    presentOffset_ = int64_t(presentsBefore_) + 1 - backend.presentCount();
    // The first line's randomDraws is then measured from the recorded run's total rather than from
    // zero.
    drawsAtLastFrame_ = drawsBefore_;
  }
  JsonLine line;
  writeFrameHeader(line, backend, presentOffset_);
  writeRandomDraws(line, drawsAtLastFrame_);
  writePlayer(line);
  writeEnemyCounts(line);
  writeEnemies(line);
  writeEnemyWeapons(line);
  writeWeapons(line);
  writeItems(line);
  writeHudTexts(line, backend);
  writeSounds(line, backend);
  // finish hands back the completed object; the newline written after it ends the record.
  const std::string& text = line.finish();
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
}

void TraceWriter::continueRun(uint64_t presentsBefore, uint64_t drawsBefore) {
  continuing_ = true;
  presentsBefore_ = presentsBefore;
  drawsBefore_ = drawsBefore;
}

void writeFrameHeader(JsonLine& line, const pf::HeadlessBackend& backend, int64_t presentOffset) {
  const dv::Game& g = dv::game();
  // The offset is 0 unless continueRun was used.
  line.field("present", int64_t(backend.presentCount()) + presentOffset);
  line.field("frameClock", g.frameClock);
  line.field("mode", g.mode);
  line.field("running", g.running);
}

void writePlayer(JsonLine& line) {
  const dv::Player& p = dv::player();
  line.beginObject("player");
  line.field("position", p.position);
  line.field("velocity", p.velocity);
  line.field("aimDir", p.aimDir);
  line.field("heading", p.heading);
  line.field("contactPush", p.contactPush);
  line.field("yaw", p.yaw);
  line.field("pitch", p.pitch);
  line.field("verticalSpeed", p.verticalSpeed);
  line.field("speed", p.speed);
  line.field("hp", p.hp);
  line.field("score", p.score);
  line.field("bombCharge", p.bombCharge);
  line.field("jumpEnergy", p.jumpEnergy);
  line.field("invulnerableTimer", p.invulnerableTimer);
  line.field("rapidFireFrames", p.rapidFireFrames);
  line.field("scoreLockFrames", p.scoreLockFrames);
  line.field("viewMode", p.viewMode);
  line.field("mouseSensitivity", p.mouseSensitivity);
  // The tank's collision state of this frame.
  line.field("prevPosition", p.prevPosition);
  line.field("moveAttempt", p.moveAttempt);
  line.field("slideCount", p.slideCount);
  // Only the number of wall hits is written, not the hits themselves.
  line.field("wallHits", int64_t(p.wallHits.size()));
  // onGround and ceilingHit reduce each hit to whether it happened; groundY is written even when
  // there is none.
  line.field("onGround", p.groundHit.hit != 0);
  line.field("groundY", p.groundHit.position.y);
  line.field("ceilingHit", p.ceilingHit.hit != 0);
  line.field("viewLatch", dv::viewLatchSet());
  int64_t shots = 0, bombs = 0;
  // Only counts are written here: active shots and flying bombs. Their positions go in
  // writeWeapons.
  for (const dv::PlayerShot& s : p.shots) shots += s.active ? 1 : 0;
  for (const dv::PlayerBomb& b : p.bombs) bombs += b.flying ? 1 : 0;
  line.field("activeShots", shots);
  line.field("flyingBombs", bombs);
  line.endObject();
}

// Active enemies by type 1..6; other types are not counted.
void writeEnemyCounts(JsonLine& line) {
  // Indexed by the type itself, so slot 0 is unused; two active type-3 enemies make counts[3]
  // equal 2.
  std::array<int64_t, 7> counts{};
  for (const dv::Enemy& e : dv::world().enemies)
    if (e.active && e.type >= 1 && e.type <= 6) counts[size_t(e.type)] += 1;
  line.beginObject("enemyCounts");
  // All six keys, "1" to "6", appear in every line, whether zero or not.
  for (int type = 1; type <= 6; ++type) line.field(std::to_string(type).c_str(), counts[size_t(type)]);
  line.endObject();
}

void writeEnemies(JsonLine& line) {
  const auto& pool = dv::world().enemies;
  // The pool size, and each entry's pool index, let a reader match an enemy across lines even as
  // others go inactive.
  line.field("enemyPoolSize", int64_t(pool.size()));
  line.beginArray("enemies");
  for (size_t i = 0; i < pool.size(); ++i)
    if (pool[i].active) writeEnemy(line, pool[i], i);
  line.endArray();
}

namespace {

void writeHit(JsonLine& line, const char* key, const pf::CollisionHit& hit) {
  line.beginObject(key);
  // hit is written as a number here, unlike the player's onGround, which is reduced to a bool.
  line.field("hit", int64_t(hit.hit));
  line.field("position", hit.position);
  line.endObject();
}

template <typename Weapon>
int64_t countActive(const std::vector<Weapon>& weapons) {
  int64_t n = 0;
  for (const Weapon& w : weapons) n += w.active ? 1 : 0;
  return n;
}

}  // namespace

// Every field of an active record except the constant model handles of the
// variants, the gas cloud and the missile tank's two shapes.
void writeEnemy(JsonLine& line, const dv::Enemy& e, size_t index) {
  // There is no key here because each enemy is an element of the enemies array.
  line.beginObject();
  line.field("index", int64_t(index));
  line.field("type", e.type);
  line.field("model", e.model);
  line.field("weaponSound", e.weaponSound);
  line.field("position", e.position);
  line.field("scoreValue", e.scoreValue);
  line.field("hp", e.hp);
  line.field("state", e.state);
  line.field("modelHitTest", e.modelHitTest);
  line.field("animated", e.animated);
  line.field("speed", e.speed);
  line.field("contactDamage", e.contactDamage);
  line.field("verticalSpeed", e.verticalSpeed);
  line.field("toPlayer", e.toPlayer);
  line.field("radius", e.radius);
  line.field("height", e.height);
  line.field("alertRadius", e.alertRadius);
  line.beginArray("hitSpheres");
  // A null key writes each centre as a bare array element.
  for (const dv::HitSphere& s : e.hitSpheres) line.field(nullptr, s.center);
  line.endArray();
  line.field("probePosition", e.probePosition);
  line.field("slide", e.slide);
  line.field("slideDepth", e.slideDepth);
  line.field("velocity", e.velocity);
  line.field("requestedMove", e.requestedMove);
  line.field("sphereHits", int64_t(e.sphereHits.size()));
  writeHit(line, "groundHit", e.groundHit);
  writeHit(line, "ceilingHit", e.ceilingHit);
  line.field("animLength", e.animLength);
  line.field("animClock", e.animClock);
  line.field("animAttachment", e.animAttachment);
  line.field("animation", e.animIndex);
  line.field("attackTimer", e.attackTimer);
  line.field("activeMissiles", countActive(e.missiles));
  line.field("activeBombs", countActive(e.bombs));
  line.field("activeNeedles", countActive(e.needles));
  line.endObject();
}

namespace {

void writeMissiles(JsonLine& line, const std::vector<dv::Missile>& missiles) {
  line.beginArray("missiles");
  for (size_t i = 0; i < missiles.size(); ++i) {
    const dv::Missile& m = missiles[i];
    // A missile that is still exploding stays listed after it is no longer active.
    if (!m.active && !m.exploding) continue;
    line.beginObject();
    line.field("index", int64_t(i));
    line.field("position", m.position);
    line.field("velocity", m.velocity);
    line.field("target", m.target);
    line.field("lifeTimer", m.lifeTimer);
    line.field("active", m.active);
    line.field("exploding", m.exploding);
    line.endObject();
  }
  line.endArray();
}

void writeBombs(JsonLine& line, const std::vector<dv::Bomb>& bombs) {
  line.beginArray("bombs");
  for (size_t i = 0; i < bombs.size(); ++i) {
    const dv::Bomb& b = bombs[i];
    if (!b.active) continue;
    line.beginObject();
    line.field("index", int64_t(i));
    line.field("position", b.position);
    line.field("velocity", b.velocity);
    line.field("lifeTimer", b.lifeTimer);
    line.field("active", b.active);
    line.field("bursting", b.bursting);
    line.field("burstFrame", b.burstFrame);
    line.endObject();
  }
  line.endArray();
}

void writeMines(JsonLine& line, const std::vector<dv::NeedleMine>& mines) {
  line.beginArray("mines");
  for (size_t i = 0; i < mines.size(); ++i) {
    const dv::NeedleMine& m = mines[i];
    if (!m.active) continue;
    line.beginObject();
    line.field("index", int64_t(i));
    line.field("position", m.position);
    line.field("lifeTimer", m.lifeTimer);
    line.field("landed", m.landed);
    line.field("triggered", m.triggered);
    line.field("needleGrowth", m.needleGrowth);
    line.endObject();
  }
  line.endArray();
}

// Missiles count while active or exploding; bombs and needle mines only while active. This matches
// what writeMissiles, writeBombs and writeMines list.
bool weaponsInUse(const dv::Enemy& e) {
  for (const dv::Missile& m : e.missiles)
    if (m.active || m.exploding) return true;
  return countActive(e.bombs) + countActive(e.needles) > 0;
}

}  // namespace

// The enemies that fire (types 3, 5, 6): every one that is active or still
// has weapons in use, since missiles, bombs and mines outlive their owner.
void writeEnemyWeapons(JsonLine& line) {
  line.field("missileExplosionCounter", dv::missileExplosionCounter());
  line.field("mineBurstCounter", dv::mineBurstCounter());
  const auto& pool = dv::world().enemies;
  line.beginArray("attackers");
  for (size_t i = 0; i < pool.size(); ++i) {
    const dv::Enemy& e = pool[i];
    if (e.type != 3 && e.type != 5 && e.type != 6) continue;
    if (!e.active && !weaponsInUse(e)) continue;
    line.beginObject();
    line.field("index", int64_t(i));
    line.field("type", e.type);
    line.field("active", e.active);
    line.field("state", e.state);
    line.field("attackTimer", e.attackTimer);
    if (e.type == 3) {
      // The hatch state comes from comparing the current model with the open one.
      line.field("hatch", e.model == e.openModel ? "open" : "closed");
      writeMissiles(line, e.missiles);
    } else if (e.type == 5) {
      writeBombs(line, e.bombs);
    } else {
      writeMines(line, e.needles);
    }
    line.endObject();
  }
  line.endArray();
}

void writeRandomDraws(JsonLine& line, uint64_t& previousTotal) {
  // The total comes from the shared platform context, so every draw since the previous line is
  // included.
  const uint64_t total = pf::context().random.draws();
  // A re-seed restarts the count.
  const uint64_t since = total >= previousTotal ? total - previousTotal : total;
  line.field("randomDraws", int64_t(since));
  // Stored for the next line's difference; writeFrame passes its own member, so the baseline lasts
  // between frames.
  previousTotal = total;
}

// The tank's projectiles: the positions of the shots in flight, the bombs in
// flight, and the bombs whose gas cloud is showing (or waiting, cloudFrame 0).
void writeWeapons(JsonLine& line) {
  const dv::Player& p = dv::player();
  line.beginArray("shots");
  // Shots carry only positions, written as bare array elements.
  for (const dv::PlayerShot& s : p.shots)
    if (s.active) line.field(nullptr, s.position);
  line.endArray();
  line.beginArray("bombs");
  for (size_t i = 0; i < p.bombs.size(); ++i) {
    const dv::PlayerBomb& b = p.bombs[i];
    if (!b.flying) continue;
    line.beginObject();
    line.field("index", int64_t(i));
    line.field("position", b.position);
    line.endObject();
  }
  line.endArray();
  line.beginArray("clouds");
  for (size_t i = 0; i < p.bombs.size(); ++i) {
    const dv::PlayerBomb& b = p.bombs[i];
    if (!b.exploding) continue;
    line.beginObject();
    line.field("index", int64_t(i));
    line.field("cloudFrame", b.cloudFrame);
    line.field("position", b.position);
    line.endObject();
  }
  line.endArray();
}

void writeItems(JsonLine& line) {
  const auto& pool = dv::world().items;
  line.beginArray("items");
  for (size_t i = 0; i < pool.size(); ++i) {
    const dv::Item& item = pool[i];
    // Inactive slots are skipped, but the pool index is kept, as for enemies.
    if (!item.active) continue;
    line.beginObject();
    line.field("index", int64_t(i));
    line.field("kind", item.kind);
    line.field("lifeTimer", item.lifeTimer);
    line.field("position", item.position);
    line.endObject();
  }
  line.endArray();
}

// The texts of the presented back buffer: in a frame of play only the HUD
// draws text. (Front-buffer text, such as a pause menu's, is left out.)
void writeHudTexts(JsonLine& line, const pf::HeadlessBackend& backend) {
  line.beginArray("hud");
  // Reads the draw records the backend kept for the last present and keeps only Text records drawn
  // to Back.
  for (const pf::DrawRecord& r : backend.presented())
    if (r.kind == pf::DrawRecord::Kind::Text && r.target == pf::DrawTarget::Back) line.value(r.text);
  line.endArray();
}

// Sounds whose playback started since the previous present, by file name.
void writeSounds(JsonLine& line, const pf::HeadlessBackend& backend) {
  line.beginArray("sounds");
  for (const std::string& name : backend.soundsSincePresent()) line.value(name);
  line.endArray();
}

}  // namespace sim
