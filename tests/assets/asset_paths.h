// Where the generated asset set lives, and the files the game loads.
#pragma once

#include <string>
#include <vector>

namespace assets_test {

inline std::string runPath(const std::string& relative) { return std::string(DORVANE_RUN_DIR) + "/" + relative; }

// Every model the game loads (the asset table of the game's description).
inline std::vector<std::string> modelFiles() {
  std::vector<std::string> files = {
      "table_BIG.mqo", "orangebox.mqo", "tankhead.mqo", "tankbody.mqo", "MyBullet.mqo", "BombShell.mqo",
      "g_00.mqo", "b_00.mqo", "r_00.mqo", "apple.pmd", "MissileTank.mqo", "MissileTankOpen.mqo", "orange.mqo",
      "kabutan.mqo", "F_kabutan.mqo", "Missile.mqo", "target.mqo", "Cannon.mqo", "mine.mqo", "needle.mqo",
      "Explode.mqo", "score_L.mqo", "score_M.mqo", "score_H.mqo", "item_sHP.mqo", "item_HP.mqo",
      "item_sCHARGE.mqo", "item_CHARGE.mqo", "item_scoreUP.mqo", "item_speedUP.mqo"};
  for (int i = 1; i <= 18; ++i) files.push_back((i < 10 ? "c_gass0" : "c_gass") + std::to_string(i) + ".mqo");
  return files;
}

// With the English end screens and pages under en/.
inline std::vector<std::string> imageFiles() {
  std::vector<std::string> files = {"title.png"};
  for (const std::string folder : {"", "en/"}) {
    files.push_back(folder + "gameclear.jpg");
    files.push_back(folder + "gameover.jpg");
    for (int i = 1; i <= 10; ++i) files.push_back(folder + "how" + std::to_string(i) + ".jpg");
  }
  return files;
}

inline std::vector<std::string> soundFiles() {
  return {"brute.mp3", "eat_it_fun.mp3", "clap.mp3", "luna.mp3", "death.mp3", "shoot.mp3", "wheel.mp3",
          "bomb.mp3", "hit.mp3", "bombexp.mp3", "missile.mp3", "explode.mp3", "needle.mp3", "item.mp3"};
}

}  // namespace assets_test
