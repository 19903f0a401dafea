// What differs between a game the player plays and a game replayed from a
// file: where each frame's input comes from, and what becomes of the result.
// The frame loop, the end checks and the end screen are the same for both.
#pragma once

#include <cstdint>

namespace dv {

struct Game;
struct Player;

class PlaySession {
 public:
  virtual ~PlaySession() = default;

  // Before the reset of the game; game.mode is set.
  virtual void starting(Game& game) {}
  // At the top of every frame, before anything of it happens. False ends
  // the game there (a replay has no frames left).
  virtual bool frameAhead() { return true; }
  // After the frame's first pump: leaves in place the input the frame
  // reads. False ends the game at once (the viewer stopped a replay).
  virtual bool takeInput(Game& game) = 0;
  // After the HUD, before the present: drawing of the session's own.
  virtual void overlay() {}
  // Right after the frame was presented.
  virtual void presented(const Player& player) {}
  // Whether the end screen records the score and waits for the player.
  virtual bool keepsScore() const { return true; }
  // The end screen recorded the score: `newBest` when it became the best
  // of the mode.
  virtual void scoreRecorded(bool newBest) {}
};

// The player's own game: P or Escape opens the pause menu, whose time is no
// part of the game; the frame then reads what is held once the menu closed.
class LivePlay : public PlaySession {
 public:
  bool takeInput(Game& game) override;
  // Whether the last takeInput opened the pause menu.
  bool paused() const { return paused_; }

 private:
  bool paused_ = false;
};

}  // namespace dv
