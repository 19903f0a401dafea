/*
 * Loads the shell's assets through the platform layer, storing each returned handle in the Game,
 * then marks the four music handles so the music volume setting governs them and fills both
 * language sets of how-to pages.
 */
#include <initializer_list>
#include <string>

#include "game/game.h"
#include "platform/platform.h"

namespace dv {

namespace {

// Load plus volume in one step; the handle is returned as the loader gave it.
int loadSoundAt(const char* path, int volume) {
  const int sound = pf::loadSound(path, 3);
  pf::setSoundVolume(sound, volume);
  return sound;
}

}  // namespace

void buildGame(Game& game) {
  game.titleImage = pf::loadImage("image/title.png");
  game.gameOverImage = pf::loadImage("image/gameover.jpg");
  game.gameClearImage = pf::loadImage("image/gameclear.jpg");

  game.stageModel = pf::loadModel("model/table_BIG.mqo");
  pf::setupCollision(game.stageModel, 0, 64, 2, 64);

  game.gameOverMusic = loadSoundAt("sound/luna.mp3", 30);
  game.clearMusic = loadSoundAt("sound/clap.mp3", 30);
  game.deathSound = loadSoundAt("sound/death.mp3", 40);
  // The same file under a second handle, so it can play at volume 5 beside the 40 of deathSound.
  game.quietDeathSound = loadSoundAt("sound/death.mp3", 5);
  // The looping play music restarts 8 s into the track.
  game.gameMusic = pf::loadSound("sound/eat_it_fun.mp3", 3);
  pf::setSoundLoopStart(game.gameMusic, 8000);
  pf::setSoundVolume(game.gameMusic, 15);

  game.orangeBoxModel = pf::loadModel("model/orangebox.mqo");
  pf::setModelPosition(game.orangeBoxModel, {0, 0, 0});

  pf::setPointLight({0, 0, 0}, 90000.0f, 0.1f, 0.0001f, 0.0f);

  game.highScores = {0, 0, 0, 0};

  game.titleMusic = loadSoundAt("sound/brute.mp3", 30);
  // The music volume of the settings applies to these; everything else is an effect.
  for (int music : {game.gameOverMusic, game.clearMusic, game.gameMusic, game.titleMusic})
    pf::setSoundCategory(music, pf::SoundCategory::Music);
  // Index i maps to how{i+1}.jpg, so slots 0 to 9 hold how1 to how10, from image/ and image/en/
  // alike.
  for (size_t i = 0; i < game.howToPages.size(); ++i) {
    const std::string name = "how" + std::to_string(i + 1) + ".jpg";
    game.howToPages[i] = pf::loadImage(("image/" + name).c_str());
    game.howToPagesEnglish[i] = pf::loadImage(("image/en/" + name).c_str());
  }
  game.gameOverImageEnglish = pf::loadImage("image/en/gameover.jpg");
  game.gameClearImageEnglish = pf::loadImage("image/en/gameclear.jpg");
}

}  // namespace dv
