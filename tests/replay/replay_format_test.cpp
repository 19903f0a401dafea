// The replay file on its own: what goes in comes out (in both formats), the
// input stays small, and every kind of bad file is refused with its own
// message.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/replay_bytes.h"
#include "game/game.h"
#include "platform/platform.h"
#include "replay/replay.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A replay whose every field differs from its default.
dv::Replay sampleReplay(int frames) {
  dv::Replay r;
  r.buildId = "dorvane-test";
  r.mode = dv::MODE_HARD;
  dv::RunState& s = r.start;
  s.mouseSensitivity = 0.23f;
  s.viewMode = -1;
  pf::Random source(77);
  for (int i = 0; i < 1000; ++i) source.upTo(100);
  s.random = source.state();
  s.enemyPoolSize = 321;
  s.mineBurstCounter = 4;
  s.missileExplosionCounter = 6;
  s.viewLatch = s.bombLatch = s.onGround = true;
  s.fireCooldown = 3;
  s.shootSoundTimer = 57;
  s.clouds = {{2, 0, {100.5f, -3, 7000}}, {17, 16, {-1, 2, 3}}};
  // One model placed by axes and prepared where it stands, one turned by
  // angles and prepared elsewhere, one never prepared.
  pf::ModelPlacement byAxes;
  byAxes.position = {10, -20, 30.5f};
  byAxes.useAxes = true;
  byAxes.axisZ = {0.6f, 0, -0.8f};
  byAxes.collisionReady = true;
  byAxes.collisionAt = pf::placementTransform(byAxes);
  pf::ModelPlacement elsewhere;
  elsewhere.angles = {0.1f, 2.0f, -0.5f};
  elsewhere.scale = {1.5f, 1.5f, 1.5f};
  elsewhere.collisionReady = true;
  elsewhere.collisionAt = pf::translation({-400, 7, 1234.25f});
  pf::ModelPlacement unprepared;
  unprepared.position = {1, 2, 3};
  s.models = {{5, 2, byAxes}, {30, 1, elsewhere}, {39, 0, unprepared}};
  s.presents = 123456;
  s.tracedDraws = 98765;
  std::mt19937 rng(5);
  dv::ReplayFrame f;
  for (int i = 0; i < frames; ++i) {
    if (i % 7 == 0) f.keys.flip(rng() % 256);
    if (i % 11 == 0) f.buttons = uint8_t(rng() % 4);
    f.mouseDx = i % 3 == 0 ? 0 : int32_t(rng() % 201) - 100;
    f.mouseDy = i % 5 == 0 ? 0 : int32_t(rng() % 41) - 20;
    f.paused = i % 13 == 4;
    r.frames.push_back(f);
  }
  r.frames.push_back({});  // all released, at rest
  for (size_t i = 0; i < r.frames.size(); ++i) r.checkpoints.push_back(uint16_t(rng()));
  r.finalCheckpoint = 0x0123456789ABCDEFull;
  r.finalScore = -42;
  r.end = dv::ReplayEnd::Aborted;
  return r;
}

std::string refusal(const Bytes& bytes) {
  dv::Replay out;
  std::string error;
  EXPECT_FALSE(dv::decodeReplay(bytes.data(), bytes.size(), out, error)) << "accepted a bad file";
  EXPECT_FALSE(error.empty());
  return error;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using replaytest::reseal;

// What format 1 cannot hold: checkpoints, pauses and model placements.
dv::Replay asFormat1(dv::Replay r) {
  r.version = 1;
  r.checkpoints.clear();
  r.finalCheckpoint = 0;
  r.start.models.clear();
  for (dv::ReplayFrame& f : r.frames) f.paused = false;
  return r;
}

TEST(ReplayFormat, EveryFieldSurvivesTheRoundTripInBothFormats) {
  for (int version : {2, 1}) {
    for (int frames : {0, 1, 2000}) {
      SCOPED_TRACE(std::to_string(frames) + " frames, format " + std::to_string(version));
      const dv::Replay in = version == 2 ? sampleReplay(frames) : asFormat1(sampleReplay(frames));
      const Bytes bytes = dv::encodeReplay(in);
      EXPECT_EQ(bytes[8], version);
      dv::Replay out;
      std::string error;
      ASSERT_TRUE(dv::decodeReplay(bytes.data(), bytes.size(), out, error)) << error;
      EXPECT_TRUE(out == in);
      EXPECT_EQ(out.start.random.words, in.start.random.words);
      EXPECT_EQ(out.start.models, in.start.models);
      EXPECT_EQ(out.frames, in.frames);
      EXPECT_EQ(out.checkpoints, in.checkpoints);
    }
  }
}

// A model prepared where it stands costs no matrix; one prepared elsewhere
// carries it.
TEST(ReplayFormat, AModelPreparedWhereItStandsCarriesNoMatrix) {
  dv::Replay r = sampleReplay(0);
  const size_t three = dv::encodeReplay(r).size();
  r.start.models[1].placement.collisionAt = pf::placementTransform(r.start.models[1].placement);
  EXPECT_EQ(dv::encodeReplay(r).size(), three - 12 * 4);
}

// The fixed layout of the start of the file, as docs/replays.md gives it.
TEST(ReplayFormat, HeaderIsLittleEndianAsDocumented) {
  const dv::Replay r = sampleReplay(0);
  const Bytes b = dv::encodeReplay(r);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "DVREPLAY");
  EXPECT_EQ(b[8] | b[9] << 8, 2);
  ASSERT_EQ(b[10], r.buildId.size());
  EXPECT_EQ(std::string(b.begin() + 11, b.begin() + 11 + long(r.buildId.size())), r.buildId);
  size_t at = 11 + r.buildId.size();
  EXPECT_EQ(b[at], dv::MODE_HARD);
  uint32_t bits = 0;
  std::memcpy(&bits, &b[at + 1], 4);  // the test machine is little-endian too
  EXPECT_EQ(bits, std::bit_cast<uint32_t>(0.23f));
  EXPECT_EQ(b[at + 5], 0xFF);  // view -1
  EXPECT_EQ(b[at + 6] | b[at + 7] << 8 | b[at + 8] << 16 | uint32_t(b[at + 9]) << 24, 77u);  // the seed
  // The checkpoints, then the trailer: frame count 1 (the one released
  // frame), the score -42, how the game ended (here: aborted), the last
  // checkpoint.
  const size_t end = b.size();
  EXPECT_EQ(b[end - 27], 1);  // one checkpoint
  EXPECT_EQ(b[end - 23] | b[end - 22] << 8, r.checkpoints[0]);
  EXPECT_EQ(b[end - 21], 1);
  EXPECT_EQ(b[end - 17], 0xD6);
  EXPECT_EQ(b[end - 14], 0xFF);
  EXPECT_EQ(b[end - 13], 1);
  EXPECT_EQ(b[end - 12], 0xEF);
  EXPECT_EQ(b[end - 5], 0x01);
}

// Resting input costs nothing but a run; moving input a few bytes a frame;
// the checkpoints two bytes a frame.
TEST(ReplayFormat, FiveMinutesOfInputStaySmall) {
  constexpr int FRAMES = 18000;
  dv::Replay idle;
  idle.frames.resize(FRAMES);
  idle.checkpoints.resize(FRAMES);
  const size_t idleBytes = dv::encodeReplay(idle).size();
  EXPECT_LT(idleBytes, 3000u + 2u * FRAMES);

  // A busy player: the mouse moves on every frame, often far, and the keys
  // and buttons change twice a second.
  dv::Replay busy;
  std::mt19937 rng(11);
  dv::ReplayFrame f;
  for (int i = 0; i < FRAMES; ++i) {
    if (i % 30 == 0) f.keys.flip(size_t(pf::KEY_W + int(rng() % 4)));
    if (i % 30 == 15) f.buttons ^= uint8_t(1 + rng() % 2);
    f.mouseDx = int32_t(rng() % 161) - 80;
    f.mouseDy = int32_t(rng() % 21) - 10;
    if (f.mouseDx == 0 && f.mouseDy == 0) f.mouseDx = 1;
    busy.frames.push_back(f);
  }
  busy.checkpoints.resize(FRAMES);
  const size_t busyBytes = dv::encodeReplay(busy).size();
  EXPECT_LT(busyBytes, 200u * 1024u);
  EXPECT_LT(busyBytes - idleBytes, size_t(FRAMES) * 5);
}

TEST(ReplayFormat, RefusesOtherFilesAndOtherVersions) {
  const Bytes good = dv::encodeReplay(sampleReplay(50));

  EXPECT_EQ(refusal({}).rfind("empty", 0), 0u) << refusal({});
  EXPECT_TRUE(contains(refusal(Bytes{'P', 'N', 'G'}), "wrong magic"));
  EXPECT_TRUE(contains(refusal(Bytes(good.begin(), good.begin() + 5)), "truncated")) << "a start of the magic";
  Bytes other = good;
  other[0] = 'X';
  EXPECT_TRUE(contains(refusal(other), "wrong magic"));

  Bytes newer = good;
  newer[8] = 3;
  reseal(newer);
  EXPECT_TRUE(contains(refusal(newer), "format version 3 is newer than this build reads (2)")) << refusal(newer);
  newer[8] = 0;
  newer[9] = 1;  // 256
  EXPECT_TRUE(contains(refusal(newer), "format version 256 is newer"));
  Bytes zero = good;
  zero[8] = 0;
  reseal(zero);
  EXPECT_TRUE(contains(refusal(zero), "unknown format version 0"));

  Bytes huge(dv::REPLAY_MAX_BYTES + 1, 0);
  std::memcpy(huge.data(), good.data(), good.size());
  EXPECT_TRUE(contains(refusal(huge), "too large"));
}

// Cut anywhere, the file says it is truncated; with anything after its end,
// that it is oversized.
TEST(ReplayFormat, RefusesEveryTruncationAndTrailingBytes) {
  for (const dv::Replay& r : {sampleReplay(40), asFormat1(sampleReplay(40))}) {
    SCOPED_TRACE(r.version);
    const Bytes good = dv::encodeReplay(r);
    for (size_t cut = 8; cut < good.size(); ++cut) {
      SCOPED_TRACE(cut);
      const std::string why = refusal(Bytes(good.begin(), good.begin() + long(cut)));
      ASSERT_TRUE(contains(why, "truncated")) << why;
    }
    for (size_t extra : {1, 4, 1000}) {
      Bytes longer = good;
      longer.resize(good.size() + extra, 0x5A);
      const std::string why = refusal(longer);
      EXPECT_TRUE(contains(why, "oversized")) << why;
    }
  }
}

// One flipped bit anywhere in the file is never taken for a replay.
TEST(ReplayFormat, RefusesAnySingleFlippedBit) {
  const Bytes good = dv::encodeReplay(sampleReplay(30));
  ASSERT_GT(good.size(), 2000u);
  for (size_t i = 0; i < good.size(); ++i) {
    for (int bit : {0, 7}) {
      Bytes bad = good;
      bad[i] ^= uint8_t(1 << bit);
      dv::Replay out;
      std::string error;
      ASSERT_FALSE(dv::decodeReplay(bad.data(), bad.size(), out, error)) << "byte " << i << " bit " << bit;
      ASSERT_FALSE(error.empty());
    }
  }
  Bytes flipped = good;
  flipped[good.size() / 2] ^= 0x10;  // inside the state words
  EXPECT_TRUE(contains(refusal(flipped), "damaged: the checksum does not match"));
}

// With a right checksum, values no game can start from are still refused.
TEST(ReplayFormat, RefusesImpossibleValuesEvenWithARightChecksum) {
  struct Case {
    const char* name;
    void (*edit)(dv::Replay&);
    const char* message;
  };
  const Case cases[] = {
      {"mode", [](dv::Replay& r) { r.mode = 4; }, "unknown mode 4"},
      {"view", [](dv::Replay& r) { r.start.viewMode = 0; }, "view is 0"},
      {"sensitivity", [](dv::Replay& r) { r.start.mouseSensitivity = std::bit_cast<float>(0x7FC00000u); },
       "sensitivity"},
      {"random position", [](dv::Replay& r) { r.start.random.index = 625; }, "random source position"},
      {"small pool", [](dv::Replay& r) { r.start.enemyPoolSize = 39; }, "enemy pool of 39"},
      {"large pool", [](dv::Replay& r) { r.start.enemyPoolSize = 501; }, "enemy pool of 501"},
      {"explosion", [](dv::Replay& r) { r.start.missileExplosionCounter = 8; }, "explosion counter"},
      {"burst", [](dv::Replay& r) { r.start.mineBurstCounter = -1; }, "burst counter"},
      {"cooldown", [](dv::Replay& r) { r.start.fireCooldown = 6; }, "fire cooldown"},
      {"sound timer", [](dv::Replay& r) { r.start.shootSoundTimer = 112; }, "sound timer"},
      {"cloud bomb", [](dv::Replay& r) { r.start.clouds = {{30, 0, {}}}; }, "gas cloud out of range"},
      {"cloud frame", [](dv::Replay& r) { r.start.clouds = {{1, 17, {}}}; }, "gas cloud out of range"},
      {"cloud order", [](dv::Replay& r) { r.start.clouds = {{5, 0, {}}, {5, 1, {}}}; }, "out of order"},
      {"frames", [](dv::Replay& r) { r.frames.resize(18001); }, "18001 frames"},
      {"end", [](dv::Replay& r) { r.end = dv::ReplayEnd(3); }, "unknown end 3"},
      {"stuck random source", [](dv::Replay& r) { r.start.random.words.fill(0); }, "state is all zero"},
      {"stuck, but for the bits the twist ignores",
       [](dv::Replay& r) {
         r.start.random.words.fill(0);
         r.start.random.words[0] = 0x7FFFFFFFu;
       },
       "state is all zero"},
      {"model record", [](dv::Replay& r) { r.start.models[2].record = 40; }, "model placement out of range"},
      {"model shape", [](dv::Replay& r) { r.start.models[0].shape = 3; }, "model placement out of range"},
      {"model order", [](dv::Replay& r) { r.start.models[1].record = 5; }, "model placements out of order"},
      {"model number",
       [](dv::Replay& r) { r.start.models[0].placement.position.y = std::bit_cast<float>(0x7F800000u); },
       "model placement is not a number"},
      {"checkpoints", [](dv::Replay& r) { r.checkpoints.pop_back(); }, "3 checkpoints for 4 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dv::Replay r = sampleReplay(3);
    c.edit(r);
    const std::string why = refusal(dv::encodeReplay(r));
    EXPECT_TRUE(contains(why, "damaged")) << why;
    EXPECT_TRUE(contains(why, c.message)) << why;
  }
}

// A state one bit away from the stuck one is a state the engine leaves:
// read, however long it draws zeros first.
TEST(ReplayFormat, ReadsAStateOneBitFromTheStuckOne) {
  dv::Replay r = sampleReplay(3);
  r.start.random.words.fill(0);
  r.start.random.words[0] = 0x80000000u;
  const Bytes bytes = dv::encodeReplay(r);
  dv::Replay out;
  std::string error;
  EXPECT_TRUE(dv::decodeReplay(bytes.data(), bytes.size(), out, error)) << error;
}

// Input records that do not make the trailer's frames, behind a right
// checksum: the records of a one-frame replay (format 1, whose input is
// followed directly by the trailer) replaced by each case.
TEST(ReplayFormat, RefusesInputThatDoesNotMakeItsFrames) {
  struct Case {
    Bytes input;
    uint32_t frames;
    const char* message;
  };
  const Case cases[] = {
      {{0x00, 0x03}, 2, "bad run of quiet frames"},          // a run past the last frame
      {{0x00, 0x00}, 1, "bad run of quiet frames"},          // an empty run
      {{0x08}, 1, "unknown frame record"},  // a pause, which format 1 does not know
      {{0x01, 0x00}, 1, "bad count of keys"},
      {{0x01, 0x02, 0x11}, 1, "ends after 0 of 1 frames"},   // fewer codes than counted
      {{0x02, 0x04}, 1, "unknown mouse buttons"},
      {{0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}, 1, "bad mouse motion"},  // wider than 32 bits
      {{0x00, 0x01, 0x00, 0x01}, 1, "past the last frame"},
      {{0x00, 0x01}, 3, "ends after 1 of 3 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    dv::Replay r = asFormat1(sampleReplay(0));
    r.frames.clear();
    Bytes b = dv::encodeReplay(r);  // no input: u32 0, then the trailer
    const size_t trailer = 13;
    const size_t lengthAt = b.size() - trailer - 4;
    b.insert(b.begin() + long(lengthAt) + 4, c.input.begin(), c.input.end());
    for (int i = 0; i < 4; ++i) b[lengthAt + size_t(i)] = uint8_t(c.input.size() >> (8 * i));
    for (int i = 0; i < 4; ++i) b[b.size() - trailer + size_t(i)] = uint8_t(c.frames >> (8 * i));
    reseal(b);
    const std::string why = refusal(b);
    EXPECT_TRUE(contains(why, c.message)) << why;
  }
}

}  // namespace
