// The application object: assets of the shell, the mode and clock of the
// current game, and the high scores. Built once in main, reached through game().
#pragma once

#include <array>
#include <cstdint>

namespace dv {

enum Mode : int32_t { MODE_EASY = 0, MODE_NORMAL = 1, MODE_HARD = 2, MODE_VELTO = 3 };

struct Game {
  bool running = false;          // a game is in progress
  int32_t frameClock = 0;        // frames of the current game; advanced by scheduleSpawns
  int32_t gameClearImage = -1;
  int32_t gameOverImage = -1;
  int32_t titleImage = -1;
  int32_t stageModel = -1;       // the table: the world of every collision query
  int32_t orangeBoxModel = -1;
  int32_t gameMusic = -1;
  int32_t clearMusic = -1;
  int32_t gameOverMusic = -1;
  int32_t deathSound = -1;
  int32_t quietDeathSound = -1;  // a second, quiet handle on the same file
  int32_t mode = MODE_EASY;
  std::array<int32_t, 10> howToPages{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // The same pictures drawn in English, shown when the language is English.
  std::array<int32_t, 10> howToPagesEnglish{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t gameClearImageEnglish = -1;
  int32_t gameOverImageEnglish = -1;
  int32_t titleMusic = -1;
  std::array<int32_t, 4> highScores{0, 0, 0, 0};
};

constexpr int32_t GAME_LENGTH_FRAMES = 18000;

}  // namespace dv

namespace dv {

// Loads the shell's pictures, models and sounds into `game`, sets their
// volumes, prepares the stage for collision queries and turns the default
// light into the point light of play. Needs a started platform.
void buildGame(Game& game);

}  // namespace dv
