// The replay file: a header with the game's start, the coded input of its
// frames, the checkpoints, and a trailer with the result, the last
// checkpoint and a checksum. Little-endian throughout; docs/replays.md has
// the tables of both formats.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "enemies/enemy_pool.h"
#include "game/game.h"
#include "player/bombs.h"
#include "player/shots.h"
#include "replay/replay.h"
#include "weapons/missiles.h"

namespace dv {

namespace {

// Eight bytes that open every replay file; decodeReplay compares them before anything else, so a
// file of another kind is refused before its version is read.
constexpr char MAGIC[8] = {'D', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
// encodeReplay cuts a longer build identifier to this length, so the length always fits its
// one-byte field; decodeReplay treats a longer stated length as damage.
constexpr size_t MAX_BUILD_ID = 64;
// The highest mine burst counter that checkStart accepts in a file's start.
constexpr int32_t MAX_MINE_BURST = 255;
// Frame count, score, end and checksum; format 2 adds the last checkpoint.
constexpr size_t TRAILER_BYTES_V1 = 13;
// Format 1's 13 bytes plus the 8-byte final checkpoint: frame count 4 + score 4 + end 1 +
// checkpoint 8 + checksum 4 = 21.
constexpr size_t TRAILER_BYTES = 21;
// The whole state at least every 10 s of play.
constexpr uint16_t MAX_CHECKPOINT_INTERVAL = 600;
// Every model a record of the start-up pool owns for the weapons to test.
constexpr size_t MAX_MODELS = size_t(STARTUP_POOL_SIZE) * 3;

// The model placement flags.
constexpr uint8_t PLACED_BY_AXES = 1;
// The placement's collision transform was prepared; without COLLISION_ELSEWHERE the reader
// rebuilds it from the placement with placementTransform.
constexpr uint8_t COLLISION_READY = 2;
// When set, twelve floats follow the placement: the first three columns of each row. readStart
// refuses this flag unless COLLISION_READY is also set.
constexpr uint8_t COLLISION_ELSEWHERE = 4;  // + where: prepared at another transform than its own

// The frame records of the coded input.
constexpr uint8_t QUIET_RUN = 0x00;      // + count: frames with no change and no mouse motion
constexpr uint8_t KEYS_CHANGED = 0x01;   // + count + key codes that toggled
constexpr uint8_t BUTTONS_CHANGED = 0x02;  // + the new button bits
constexpr uint8_t MOUSE_MOVED = 0x04;    // + zigzag dx, zigzag dy
constexpr uint8_t PAUSED = 0x08;         // format 2: the pause menu opened before the frame
// Only these bits are stored. writeFrames masks off any others, and readFrames refuses a file that
// sets one.
constexpr uint8_t BUTTON_BITS = pf::MOUSE_LEFT | pf::MOUSE_RIGHT;

// CRC-32 as in zip and PNG: zlib's.
uint32_t crc32(const uint8_t* data, size_t size) {
  // Starts from zlib's own initial value, then feeds the buffer in pieces.
  uLong c = ::crc32(0L, Z_NULL, 0);
  // Pieces of at most 1 GiB each, because zlib takes the length as a uInt; chaining the calls
  // gives the same CRC as one pass over the whole buffer.
  for (size_t done = 0; done < size;) {
    const size_t n = std::min<size_t>(size - done, size_t(1) << 30);  // zlib counts in uInt
    c = ::crc32(c, data + done, uInt(n));
    done += n;
  }
  return uint32_t(c);
}

// Maps values of small magnitude, of either sign, to small codes so their varints stay short: 0 ->
// 0, -1 -> 1, 1 -> 2, -2 -> 3. For a negative value, v >> 31 is all ones.
uint32_t zigzag(int32_t v) { return (uint32_t(v) << 1) ^ uint32_t(v >> 31); }
// The inverse: 3 gives 1 ^ -1 = -2, and 2 gives 1 ^ 0 = 1.
int32_t unzigzag(uint32_t u) { return int32_t(u >> 1) ^ -int32_t(u & 1u); }

// Appends fields to a growing byte vector, little-endian by shifting, whatever the host's byte
// order.
class Writer {
 public:
  void u8(uint8_t v) { out.push_back(v); }
  void u16(uint16_t v) { put(v, 2); }
  void u32(uint32_t v) { put(v, 4); }
  void u64(uint64_t v) { put(v, 8); }
  void i32(int32_t v) { put(uint32_t(v), 4); }
  void f32(float v) { put(std::bit_cast<uint32_t>(v), 4); }
  void vec(pf::Vec3 v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
  }
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
  // Seven bits per byte, low bits first, with the top bit set on every byte but the last: 300
  // becomes 0xAC 0x02. A 32-bit value takes at most five bytes.
  void varint(uint32_t v) {
    while (v >= 0x80) {
      u8(uint8_t(v | 0x80));
      v >>= 7;
    }
    u8(uint8_t(v));
  }
  std::vector<uint8_t> out;

 private:
  // Writes the low n bytes, lowest first, so u16 keeps only the value's two low bytes.
  void put(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
  }
};

// Reads fields in order; the first read past the end marks the file
// truncated and every later read gives 0.
class Reader {
 public:
  // Keeps a pointer into the caller's bytes, with no copy, so they must outlive the reader.
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t u8() { return uint8_t(get(1)); }
  uint16_t u16() { return uint16_t(get(2)); }
  uint32_t u32() { return uint32_t(get(4)); }
  uint64_t u64() { return get(8); }
  int32_t i32() { return int32_t(uint32_t(get(4))); }
  float f32() { return std::bit_cast<float>(uint32_t(get(4))); }
  pf::Vec3 vec() {
    pf::Vec3 v;
    v.x = f32();
    v.y = f32();
    v.z = f32();
    return v;
  }
  // Returns a pointer into the caller's buffer. The check compares n with size_ - pos_ so that
  // pos_ + n cannot overflow; a short read moves to the end, so every later read fails too.
  const uint8_t* bytes(size_t n) {
    if (n > size_ - pos_) {
      truncated = true;
      pos_ = size_;
      return nullptr;
    }
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  // At most five bytes for 32 bits; a longer or wider one reads as bad.
  bool varint(uint32_t& v) {
    v = 0;
    // Shifts 0, 7, 14, 21 and 28 are the five bytes a 32-bit value may use.
    for (int shift = 0; shift < 35; shift += 7) {
      if (pos_ >= size_) {
        truncated = true;
        return false;
      }
      const uint8_t b = data_[pos_++];
      // The fifth byte may carry only the four bits left of the 32. A continuation bit or a higher
      // bit there makes the varint bad, without marking truncation.
      if (shift == 28 && (b & 0xF0)) return false;
      v |= uint32_t(b & 0x7F) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  size_t pos() const { return pos_; }
  size_t left() const { return size_ - pos_; }
  bool truncated = false;

 private:
  // The same overflow-proof bound as bytes(); the bytes are assembled little-endian.
  uint64_t get(int n) {
    if (size_t(n) > size_ - pos_) {
      truncated = true;
      pos_ = size_;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(data_[pos_ + size_t(i)]) << (8 * i);
    pos_ += size_t(n);
    return v;
  }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Compares raw bit patterns, so -0.0 and 0.0 differ and a NaN matches its own bits, unlike float
// ==.
bool sameBits(const pf::Mat4& a, const pf::Mat4& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::bit_cast<uint32_t>(a.m[i][j]) != std::bit_cast<uint32_t>(b.m[i][j])) return false;
  return true;
}

void writeModel(Writer& w, const RunState::Model& m) {
  const pf::ModelPlacement& p = m.placement;
  // The stored transform is written out only when it differs, bit for bit, from what
  // placementTransform gives for the placement; otherwise the reader rebuilds it.
  const bool elsewhere = p.collisionReady && !sameBits(p.collisionAt, pf::placementTransform(p));
  w.u16(m.record);
  w.u8(m.shape);
  w.u8(uint8_t((p.useAxes ? PLACED_BY_AXES : 0) | (p.collisionReady ? COLLISION_READY : 0) |
               (elsewhere ? COLLISION_ELSEWHERE : 0)));
  w.vec(p.position);
  w.vec(p.scale);
  w.vec(p.angles);
  w.vec(p.axisZ);
  w.vec(p.axisY);
  w.f32(p.twist);
  if (elsewhere)
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 3; ++col) w.f32(p.collisionAt.m[row][col]);
}

// The field order here must match readStart exactly. Both keep the model placements, which format
// 2 adds, behind the version.
void writeStart(Writer& w, const RunState& s, uint16_t version) {
  w.f32(s.mouseSensitivity);
  // The view goes through int8, so -1 is written as 0xFF and readStart's int8 cast turns it back
  // into -1.
  w.u8(uint8_t(int8_t(s.viewMode)));
  w.u32(s.random.seed);
  w.u64(s.random.draws);
  w.u16(uint16_t(s.random.index));
  // The random source's whole state, so a replay starts from exactly the recorded state.
  for (uint32_t word : s.random.words) w.u32(word);
  w.u16(uint16_t(s.enemyPoolSize));
  w.i32(s.mineBurstCounter);
  w.i32(s.missileExplosionCounter);
  // Three booleans packed into one byte; checkStart refuses any higher bit.
  w.u8(uint8_t((s.viewLatch ? 1 : 0) | (s.bombLatch ? 2 : 0) | (s.onGround ? 4 : 0)));
  w.i32(s.fireCooldown);
  w.i32(s.shootSoundTimer);
  w.u8(uint8_t(s.clouds.size()));
  for (const RunState::Cloud& c : s.clouds) {
    w.u8(c.bomb);
    w.u8(c.frame);
    w.vec(c.position);
  }
  // Format 1 has no model placements, so a version 1 file leaves them out.
  if (version >= 2) {
    w.u16(uint16_t(s.models.size()));
    for (const RunState::Model& m : s.models) writeModel(w, m);
  }
  w.u64(s.presents);
  w.u64(s.tracedDraws);
}

// Empty when the values are ones a game can start from, else what is wrong.
std::string checkStart(const RunState& s, uint8_t flags, size_t cloudCount, size_t modelCount,
                       uint8_t modelFlags) {
  if (!std::isfinite(s.mouseSensitivity)) return "mouse sensitivity is not a number";
  // Only 1 and -1 are accepted.
  if (s.viewMode != 1 && s.viewMode != -1) return "view is " + std::to_string(s.viewMode);
  // The index may equal STATE_WORDS, one past the last word; anything larger is refused.
  if (s.random.index > uint32_t(pf::Random::STATE_WORDS)) return "random source position out of range";
  if (pf::Random::stuck(s.random))
    return "the random source's state is all zero, which it never leaves and no seed leads to";
  if (s.enemyPoolSize < uint32_t(STARTUP_POOL_SIZE) || s.enemyPoolSize > uint32_t(VELTO_POOL_LIMIT))
    return "enemy pool of " + std::to_string(s.enemyPoolSize) + " records";
  if (s.mineBurstCounter < 0 || s.mineBurstCounter > MAX_MINE_BURST) return "mine burst counter out of range";
  if (s.missileExplosionCounter < 0 || s.missileExplosionCounter >= MISSILE_EXPLOSION_COUNTS)
    return "missile explosion counter out of range";
  if (flags & ~7u) return "unknown flags";
  if (modelFlags & ~(PLACED_BY_AXES | COLLISION_READY | COLLISION_ELSEWHERE)) return "unknown model placement flags";
  // With the constants in shots.h, the cooldown must be 0 to 5 and the sound timer 0 to 111.
  if (s.fireCooldown < 0 || s.fireCooldown >= FIRE_INTERVAL) return "fire cooldown out of range";
  if (s.shootSoundTimer < 0 || s.shootSoundTimer > SHOOT_SOUND_RESTART + 1) return "firing sound timer out of range";
  // Judges the count as read from the file, not the size of the vector.
  if (cloudCount > size_t(BOMB_POOL_SIZE)) return "more gas clouds than bombs";
  for (size_t i = 0; i < s.clouds.size(); ++i) {
    const RunState::Cloud& c = s.clouds[i];
    if (c.bomb >= BOMB_POOL_SIZE || c.frame >= CLOUD_FRAMES) return "gas cloud out of range";
    // Bomb indices must strictly increase, so no bomb has two clouds.
    if (i > 0 && c.bomb <= s.clouds[i - 1].bomb) return "gas clouds out of order";
    if (!pf::isFinite(c.position)) return "gas cloud position is not a number";
  }
  // MAX_MODELS is the number of distinct (record, shape) pairs the range checks below allow.
  if (modelCount > MAX_MODELS) return "more model placements than models";
  for (size_t i = 0; i < s.models.size(); ++i) {
    const RunState::Model& m = s.models[i];
    if (m.record >= STARTUP_POOL_SIZE || m.shape >= 3) return "model placement out of range";
    // Sorted by record, then by shape within a record, with no pair repeated.
    if (i > 0 && (m.record < s.models[i - 1].record ||
                  (m.record == s.models[i - 1].record && m.shape <= s.models[i - 1].shape)))
      return "model placements out of order";
    const pf::ModelPlacement& p = m.placement;
    if (!pf::isFinite(p.position) || !pf::isFinite(p.scale) || !pf::isFinite(p.angles) || !pf::isFinite(p.axisZ) ||
        !pf::isFinite(p.axisY) || !std::isfinite(p.twist))
      return "model placement is not a number";
    // Checks all sixteen entries of collisionAt, whether read from the file or rebuilt.
    for (const auto& row : p.collisionAt.m)
      for (float v : row)
        if (!std::isfinite(v)) return "model placement is not a number";
  }
  // The empty string means the start is acceptable.
  return "";
}

// `modelFlags`: every model placement's flags or-ed, for checkStart.
void readStart(Reader& r, RunState& s, uint16_t version, uint8_t& flags, size_t& cloudCount, size_t& modelCount,
               uint8_t& modelFlags) {
  s.mouseSensitivity = r.f32();
  s.viewMode = int8_t(r.u8());
  s.random.seed = r.u32();
  s.random.draws = r.u64();
  // The position is stored in 16 bits; checkStart then limits it to STATE_WORDS.
  s.random.index = r.u16();
  for (uint32_t& word : s.random.words) word = r.u32();
  s.enemyPoolSize = r.u16();
  s.mineBurstCounter = r.i32();
  s.missileExplosionCounter = r.i32();
  flags = r.u8();
  s.viewLatch = flags & 1;
  s.bombLatch = flags & 2;
  s.onGround = flags & 4;
  s.fireCooldown = r.i32();
  s.shootSoundTimer = r.i32();
  cloudCount = r.u8();
  // Stops at the first truncated read; decodeReplay then reports the header as truncated.
  for (size_t i = 0; i < cloudCount && !r.truncated; ++i) {
    RunState::Cloud c;
    c.bomb = r.u8();
    c.frame = r.u8();
    c.position = r.vec();
    s.clouds.push_back(c);
  }
  modelCount = 0;
  modelFlags = 0;
  if (version >= 2) {
    modelCount = r.u16();
    // Read only as far as the file goes: a count the file cannot hold is
    // its truncation.
    for (size_t i = 0; i < modelCount && !r.truncated; ++i) {
      RunState::Model m;
      m.record = r.u16();
      m.shape = r.u8();
      const uint8_t f = r.u8();
      modelFlags |= f;
      // Prepared elsewhere but never prepared: as unknown a flag as any.
      if ((f & COLLISION_ELSEWHERE) && !(f & COLLISION_READY)) modelFlags |= 0x80;
      pf::ModelPlacement& p = m.placement;
      p.useAxes = f & PLACED_BY_AXES;
      p.collisionReady = f & COLLISION_READY;
      p.position = r.vec();
      p.scale = r.vec();
      p.angles = r.vec();
      p.axisZ = r.vec();
      p.axisY = r.vec();
      p.twist = r.f32();
      if (f & COLLISION_ELSEWHERE) {
        for (int row = 0; row < 4; ++row)
          for (int col = 0; col < 3; ++col) p.collisionAt.m[row][col] = r.f32();
      } else if (p.collisionReady) {
        // Rebuilt from the fields just read, the same derivation the writer used to decide that no
        // stored transform was needed.
        p.collisionAt = pf::placementTransform(p);
      }
      s.models.push_back(m);
    }
  }
  s.presents = r.u64();
  s.tracedDraws = r.u64();
}

// Each frame is one record, except that frames without any change or mouse
// motion - most of them while the mouse rests - share one run record.
void writeFrames(Writer& w, const std::vector<ReplayFrame>& frames) {
  // Starts with no keys, no buttons and no motion, like readFrames' current frame, so the first
  // frame's keys are coded as toggles from nothing.
  ReplayFrame previous;
  uint32_t quiet = 0;
  auto flushQuiet = [&] {
    if (quiet == 0) return;
    w.u8(QUIET_RUN);
    w.varint(quiet);
    quiet = 0;
  };
  for (const ReplayFrame& f : frames) {
    // Keys are coded as toggles. Pressing Z on frame 1, holding it through frame 3 and releasing
    // it on frame 4 gives a one-key record, a quiet run of 2, then another one-key record.
    const std::bitset<256> toggled = f.keys ^ previous.keys;
    const uint8_t buttons = f.buttons & BUTTON_BITS;
    uint8_t tag = 0;
    if (toggled.any()) tag |= KEYS_CHANGED;
    if (buttons != previous.buttons) tag |= BUTTONS_CHANGED;
    if (f.mouseDx != 0 || f.mouseDy != 0) tag |= MOUSE_MOVED;
    if (f.paused) tag |= PAUSED;
    previous = f;
    // Keeps the masked buttons, so a change only in bits that are not stored counts as no change.
    previous.buttons = buttons;
    // Quiet: the same keys and buttons as the frame before, no mouse motion and no pause.
    if (tag == 0) {
      ++quiet;
      continue;
    }
    // The pending quiet run goes out first, so the records keep the frames' order.
    flushQuiet();
    w.u8(tag);
    if (tag & KEYS_CHANGED) {
      w.varint(uint32_t(toggled.count()));
      // Codes are written in ascending order, one byte each; the count is at least 1 because a
      // toggle exists.
      for (size_t k = 0; k < toggled.size(); ++k)
        if (toggled[k]) w.u8(uint8_t(k));
    }
    if (tag & BUTTONS_CHANGED) w.u8(buttons);
    if (tag & MOUSE_MOVED) {
      w.varint(zigzag(f.mouseDx));
      w.varint(zigzag(f.mouseDy));
    }
  }
  // A game that ends on quiet frames still gets its last run written.
  flushQuiet();
}

// Empty on success, else what is wrong with the coded input.
std::string readFrames(const uint8_t* data, size_t size, uint32_t count, uint16_t version,
                       std::vector<ReplayFrame>& out) {
  Reader r(data, size);
  // In format 1 the PAUSED bit counts as an unknown record.
  const uint8_t known = KEYS_CHANGED | BUTTONS_CHANGED | MOUSE_MOVED | (version >= 2 ? PAUSED : 0);
  // Carries the keys and buttons from one record to the next, as the writer's previous does.
  ReplayFrame current;
  out.clear();
  out.reserve(count);
  auto bad = [&](const char* what) { return std::string(what) + " at input byte " + std::to_string(r.pos()); };
  while (out.size() < count) {
    const uint8_t tag = r.u8();
    // Running off the end ends the loop; the short frame count is reported below.
    if (r.truncated) break;
    uint32_t n = 0;
    if (tag == QUIET_RUN) {
      // The loop condition keeps count - out.size() from wrapping. A zero-length run, which the
      // writer never makes, is refused, as is a run past the frame count.
      if (!r.varint(n) || n == 0 || n > count - out.size()) return bad("bad run of quiet frames");
      // Quiet frames keep the held keys and buttons, with no motion and no pause.
      current.mouseDx = current.mouseDy = 0;
      current.paused = false;
      out.insert(out.end(), n, current);
      continue;
    }
    if (tag & ~known) return bad("unknown frame record");
    current.paused = tag & PAUSED;
    if (tag & KEYS_CHANGED) {
      // At most 256 codes, one per possible key.
      if (!r.varint(n) || n == 0 || n > 256) return bad("bad count of keys");
      const uint8_t* codes = r.bytes(n);
      // bytes() has already marked the truncation, which the frame-count check below reports.
      if (!codes) break;
      for (uint32_t i = 0; i < n; ++i) current.keys.flip(codes[i]);
    }
    if (tag & BUTTONS_CHANGED) {
      current.buttons = r.u8();
      if (current.buttons & ~BUTTON_BITS) return bad("unknown mouse buttons");
    }
    // Mouse motion belongs to one frame and is never carried over.
    current.mouseDx = current.mouseDy = 0;
    if (tag & MOUSE_MOVED) {
      uint32_t dx = 0, dy = 0;
      if (!r.varint(dx) || !r.varint(dy)) {
        // Separates running off the end from a malformed varint, which is damage.
        if (r.truncated) break;
        return bad("bad mouse motion");
      }
      current.mouseDx = unzigzag(dx);
      current.mouseDy = unzigzag(dy);
    }
    if (r.truncated) break;
    out.push_back(current);
  }
  if (out.size() < count) return "the input ends after " + std::to_string(out.size()) + " of " + std::to_string(count) + " frames";
  // Every byte of the input must belong to some frame.
  if (r.left() != 0) return std::to_string(r.left()) + " bytes of input past the last frame";
  return "";
}

}  // namespace

std::vector<uint8_t> encodeReplay(const Replay& replay) {
  // Every version except 1 is written as the current format.
  const uint16_t version = replay.version == 1 ? 1 : REPLAY_FORMAT_VERSION;
  Writer w;
  w.bytes(MAGIC, sizeof MAGIC);
  w.u16(version);
  const std::string id = replay.buildId.substr(0, MAX_BUILD_ID);
  w.u8(uint8_t(id.size()));
  w.bytes(id.data(), id.size());
  w.u8(uint8_t(replay.mode));
  writeStart(w, replay.start, version);

  Writer input;
  writeFrames(input, replay.frames);
  // The length prefix lets the decoder find the checkpoints and the trailer without decoding the
  // input first.
  w.u32(uint32_t(input.out.size()));
  w.bytes(input.out.data(), input.out.size());
  if (version >= 2) {
    w.u16(uint16_t(replay.checkpointInterval));
    w.u32(uint32_t(replay.checkpoints.size()));
    for (uint16_t c : replay.checkpoints) w.u16(c);
  }

  w.u32(uint32_t(replay.frames.size()));
  w.i32(replay.finalScore);
  w.u8(uint8_t(replay.end));
  if (version >= 2) w.u64(replay.finalCheckpoint);
  // Covers everything before it, magic included; decodeReplay checks bytes 0 to size - 4.
  w.u32(crc32(w.out.data(), w.out.size()));
  return std::move(w.out);
}

bool decodeReplay(const uint8_t* data, size_t size, Replay& out, std::string& error) {
  // Resets out first, so each field not decoded keeps its default.
  out = Replay{};
  if (size > REPLAY_MAX_BYTES) {
    error = "too large for a replay (" + std::to_string(size) + " bytes; at most " +
            std::to_string(REPLAY_MAX_BYTES) + ")";
    return false;
  }
  if (size == 0) {
    error = "empty: no replay in it";
    return false;
  }
  // Compares only as many bytes as the file has. A short file that begins like the magic passes
  // here and is reported as truncated; any other file gets wrong magic.
  if (std::memcmp(data, MAGIC, std::min(size, sizeof MAGIC)) != 0) {
    error = "not a Dorvane replay (wrong magic)";
    return false;
  }
  if (size < sizeof MAGIC) {
    error = "truncated: the file ends inside its magic";
    return false;
  }
  Reader r(data + sizeof MAGIC, size - sizeof MAGIC);
  const uint16_t version = r.u16();
  // Skipped on truncation, so a short file is reported as truncated after the header rather than
  // with a version of 0.
  if (!r.truncated && version > REPLAY_FORMAT_VERSION) {
    error = "format version " + std::to_string(version) + " is newer than this build reads (" +
            std::to_string(REPLAY_FORMAT_VERSION) + "); a newer Dorvane made it";
    return false;
  }
  if (!r.truncated && version == 0) {
    error = "unknown format version 0";
    return false;
  }
  out.version = version;

  const uint8_t idLength = r.u8();
  if (!r.truncated && idLength > MAX_BUILD_ID) {
    error = "damaged: build identifier of " + std::to_string(idLength) + " bytes";
    return false;
  }
  // On truncation bytes() returns null, the identifier stays empty, and the header check below
  // reports it.
  if (const uint8_t* id = r.bytes(idLength)) out.buildId.assign(reinterpret_cast<const char*>(id), idLength);
  const uint8_t mode = r.u8();
  uint8_t flags = 0, modelFlags = 0;
  size_t cloudCount = 0, modelCount = 0;
  readStart(r, out.start, version, flags, cloudCount, modelCount, modelFlags);
  const uint32_t inputBytes = r.u32();
  // Truncation sticks, so one check covers every header field read since the version.
  if (r.truncated) {
    error = "truncated: the file ends inside its header";
    return false;
  }
  const size_t trailerBytes = version >= 2 ? TRAILER_BYTES : TRAILER_BYTES_V1;
  // Format 2 keeps the interval and the count of the checkpoints and the
  // checkpoints between the input and the trailer.
  const size_t countBytes = version >= 2 ? 6 : 0;
  auto truncated = [&](uint64_t needed) {
    error = "truncated: " + std::to_string(size) + " bytes, the input" + (version >= 2 ? ", checkpoints" : "") +
            " and trailer need " + std::to_string(needed);
    return false;
  };
  // inputBytes is compared with left first so the subtraction cannot wrap. The figure reported is
  // the bytes read so far plus the input, the counts and the trailer.
  if (inputBytes > r.left() || r.left() - inputBytes < countBytes + trailerBytes)
    return truncated(uint64_t(size - r.left()) + inputBytes + countBytes + trailerBytes);
  const uint8_t* input = r.bytes(inputBytes);
  uint32_t checkpointCount = 0;
  const uint8_t* checkpoints = nullptr;
  uint16_t interval = 0;
  if (version >= 2) {
    interval = r.u16();
    checkpointCount = r.u32();
    const uint64_t checkpointBytes = uint64_t(checkpointCount) * 2;
    // Cannot wrap: the check above left at least trailerBytes after the two counts.
    if (checkpointBytes > r.left() - trailerBytes)
      return truncated(uint64_t(size - r.left()) + checkpointBytes + trailerBytes);
    checkpoints = r.bytes(size_t(checkpointBytes));
  }
  // Fewer than trailerBytes cannot remain here, so this catches only bytes beyond the trailer.
  if (r.left() > trailerBytes) {
    error = "oversized: " + std::to_string(r.left() - trailerBytes) + " bytes after the end of the replay";
    return false;
  }
  const uint32_t frameCount = r.u32();
  out.finalScore = r.i32();
  const uint8_t end = r.u8();
  if (version >= 2) out.finalCheckpoint = r.u64();
  const uint32_t checksum = r.u32();
  // Checked before any value is judged, so a damaged byte anywhere is reported as a checksum
  // mismatch, not as whichever field it spoiled.
  if (checksum != crc32(data, size - 4)) {
    error = "damaged: the checksum does not match";
    return false;
  }

  if (mode > MODE_VELTO) {
    error = "damaged: unknown mode " + std::to_string(mode);
    return false;
  }
  out.mode = mode;
  if (end > uint8_t(ReplayEnd::Closed)) {
    error = "damaged: unknown end " + std::to_string(end);
    return false;
  }
  out.end = ReplayEnd(end);
  if (const std::string why = checkStart(out.start, flags, cloudCount, modelCount, modelFlags); !why.empty()) {
    error = "damaged: " + why;
    return false;
  }
  if (frameCount > uint32_t(GAME_LENGTH_FRAMES)) {
    error = "damaged: " + std::to_string(frameCount) + " frames, a game has at most " +
            std::to_string(GAME_LENGTH_FRAMES);
    return false;
  }
  if (version >= 2 && (interval == 0 || interval > MAX_CHECKPOINT_INTERVAL)) {
    error = "damaged: a whole checkpoint every " + std::to_string(interval) + " frames";
    return false;
  }
  if (version >= 2) out.checkpointInterval = interval;
  // Format 2 keeps one checkpoint per frame.
  if (version >= 2 && checkpointCount != frameCount) {
    error = "damaged: " + std::to_string(checkpointCount) + " checkpoints for " + std::to_string(frameCount) +
            " frames";
    return false;
  }
  // The input is decoded last, once the frame count it is held to has passed its checks.
  if (const std::string why = readFrames(input, inputBytes, frameCount, version, out.frames); !why.empty()) {
    error = "damaged: " + why;
    return false;
  }
  out.checkpoints.resize(checkpointCount);
  for (uint32_t i = 0; i < checkpointCount; ++i)
    out.checkpoints[i] = uint16_t(checkpoints[2 * i] | checkpoints[2 * i + 1] << 8);
  return true;
}

}  // namespace dv
