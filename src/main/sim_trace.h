// The simulator's trace: one JSON object per presented frame of play,
// written as JSON Lines. Each record kind has its own writer function, so a
// new field is one line in one place (docs/simulator.md lists the fields).
#pragma once

#include <cstdio>
#include <string>

#include "game/enemy.h"
#include "main/sim_json.h"
#include "platform/headless/headless_backend.h"

namespace sim {

class TraceWriter {
 public:
  ~TraceWriter() { close(); }
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return file_ != nullptr; }

  // Appends the line of the frame just presented. Call from the headless
  // backend's onPresent while a game runs (the access points are set).
  void writeFrame(const pf::HeadlessBackend& backend);

  // The lines of a re-played game go on from the run it was recorded in:
  // `present` and `randomDraws` count as that run's trace counted them.
  void continueRun(uint64_t presentsBefore, uint64_t drawsBefore);

 private:
  std::FILE* file_ = nullptr;
  uint64_t drawsAtLastFrame_ = 0;  // random draws counted up to the previous line
  int64_t presentOffset_ = 0;      // added to the backend's present count
  bool continuing_ = false;        // continueRun was called and no line written yet
  uint64_t presentsBefore_ = 0, drawsBefore_ = 0;
};

// The record kinds of one line, in the order they appear.
void writeFrameHeader(JsonLine& line, const pf::HeadlessBackend& backend, int64_t presentOffset = 0);
void writePlayer(JsonLine& line);
void writeEnemyCounts(JsonLine& line);
void writeEnemies(JsonLine& line);
void writeEnemyWeapons(JsonLine& line);
void writeWeapons(JsonLine& line);
void writeEnemy(JsonLine& line, const dv::Enemy& enemy, size_t index);
// Random numbers drawn since the previous line (`previousTotal` is updated).
void writeRandomDraws(JsonLine& line, uint64_t& previousTotal);
void writeItems(JsonLine& line);
void writeHudTexts(JsonLine& line, const pf::HeadlessBackend& backend);
void writeSounds(JsonLine& line, const pf::HeadlessBackend& backend);

}  // namespace sim
