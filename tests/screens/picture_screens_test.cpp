// The how-to pages and the end screens on the real backend (under Xvfb), in
// both languages, shown by the game's own code: what reaches the screen is
// the picture of the language, and the score lands in its empty field.
// Screenshots go to <build>/screenshots/pictures_<lang>_*.png.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/title_menu.h"
#include "common/table_screens.h"
#include "game/access.h"
#include "game/game.h"
#include "game/language.h"
#include "game/world.h"
#include "gameplay/end_screen.h"
#include "gameplay/play_session.h"
#include "platform/sdl/sdl_backend.h"
#include "player/player.h"

namespace {

namespace fs = std::filesystem;
using screens::Pixels;

// Keeps every presented screen and the front buffer as it stood when an end
// screen let go of it; while `turning`, every look at the input finds Enter
// held or released by turns, so each wait for a press or a release ends at
// once and the pages go by one a frame.
class PictureBackend : public pf::SdlBackend {
 public:
  void present() override {
    Pixels rgba;
    readScreen(rgba);
    presented.push_back(std::move(rgba));
    SdlBackend::present();
  }
  void refreshInput(pf::InputState& in) override {
    SdlBackend::refreshInput(in);
    if (!turning) return;
    held = !held;
    in.keys[pf::KEY_RETURN] = held;
  }
  void setDrawTarget(pf::DrawTarget target) override {
    if (onFront && target != pf::DrawTarget::Front) readScreen(front);
    onFront = target == pf::DrawTarget::Front;
    SdlBackend::setDrawTarget(target);
  }
  void sleepRealMs(int) override {}  // the end screen's 3 s are no part of the look

  std::vector<Pixels> presented;
  Pixels front;
  bool turning = false;

 private:
  bool held = false, onFront = false;
};

// Shows an end screen for its 3 s and keeps nothing.
class JustShow : public dv::PlaySession {
 public:
  bool takeInput(dv::Game&) override { return true; }
  bool keepsScore() const override { return false; }
};

// The picture file as the game's loader finds it, as 640 x 480 RGBA.
Pixels decoded(const fs::path& file) {
  Pixels out;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return out;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba && rgba->w == 640 && rgba->h == 480) {
    out.resize(640 * 480 * 4);
    for (int y = 0; y < 480; ++y)
      std::memcpy(out.data() + size_t(y) * 640 * 4, static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, 640 * 4);
  }
  SDL_FreeSurface(rgba);
  return out;
}

// Pixels of the screen that differ from the picture, outside a rectangle
// that may hold something drawn over it.
int differing(const Pixels& screen, const Pixels& picture, int ox1 = 0, int oy1 = 0, int ox2 = 0, int oy2 = 0) {
  if (screen.size() != picture.size()) return 640 * 480;
  int n = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (x >= ox1 && x < ox2 && y >= oy1 && y < oy2) continue;
      const size_t i = (size_t(y) * 640 + size_t(x)) * 4;
      if (std::abs(screen[i] - picture[i]) + std::abs(screen[i + 1] - picture[i + 1]) +
              std::abs(screen[i + 2] - picture[i + 2]) >
          12)
        ++n;
    }
  return n;
}

class PictureScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!screens::displayAndAssets(why)) GTEST_SKIP() << why;
    fs::current_path(DORVANE_RUN_DIR);  // read only: the pictures
    auto owned = std::make_unique<PictureBackend>();
    backend = owned.get();
    pf::installBackend(std::move(owned));
    ASSERT_EQ(pf::start(), 0) << SDL_GetError();
    backend->setPacing(false);
    dv::buildGame(game);
    tank = std::make_unique<dv::Player>();
    dv::setAccessPoints(&game, tank.get(), &world);
    tank->resetForGame();
  }
  void TearDown() override {
    dv::setLanguage(dv::Language::Japanese);
    if (!backend) return;
    dv::setAccessPoints(nullptr, nullptr, nullptr);
    tank.reset();
    pf::shutdown();
  }

  PictureBackend* backend = nullptr;
  dv::Game game;
  dv::World world;
  std::unique_ptr<dv::Player> tank;
};

TEST_F(PictureScreens, HowToPagesAndEndScreensInBothLanguages) {
  struct Language {
    dv::Language language;
    const char* tag;
    const char* folder;
  };
  const Language languages[] = {{dv::Language::Japanese, "ja", "image/"}, {dv::Language::English, "en", "image/en/"}};
  std::vector<Pixels> shown[2];
  for (int l = 0; l < 2; ++l) {
    const Language& lang = languages[l];
    SCOPED_TRACE(lang.tag);
    dv::setLanguage(lang.language);

    backend->presented.clear();
    backend->turning = true;
    ASSERT_TRUE(dv::showHowToPages(game));
    backend->turning = false;
    ASSERT_EQ(backend->presented.size(), 10u);
    for (int page = 0; page < 10; ++page) {
      const std::string name = "how" + std::to_string(page + 1);
      const Pixels& screen = backend->presented[size_t(page)];
      screens::savePng(screen, std::string("pictures_") + lang.tag + "_" + name + ".png");
      EXPECT_LT(differing(screen, decoded(std::string(lang.folder) + name + ".jpg")), 200) << name;
      shown[l].push_back(screen);
    }

    tank->score = 12345;
    JustShow session;
    for (const bool cleared : {true, false}) {
      const std::string name = cleared ? "gameclear" : "gameover";
      backend->front.clear();
      dv::showEndScreen(game, cleared, session);
      const Pixels& screen = backend->front;
      ASSERT_FALSE(screen.empty()) << name;
      screens::savePng(screen, std::string("pictures_") + lang.tag + "_" + name + ".png");
      // The picture everywhere but where the score is printed, and the score
      // in grey on the light field.
      EXPECT_LT(differing(screen, decoded(std::string(lang.folder) + name + ".jpg"), 285, 186, 400, 216), 200) << name;
      int grey = 0;
      for (int y = 190; y < 212; ++y)
        for (int x = 288; x < 350; ++x) {
          const size_t i = (size_t(y) * 640 + size_t(x)) * 4;
          if (std::abs(screen[i] - 100) < 40 && std::abs(screen[i + 1] - 100) < 40 && std::abs(screen[i + 2] - 100) < 40)
            ++grey;
        }
      EXPECT_GT(grey, 40) << name;
      shown[l].push_back(screen);
    }
  }
  // Every English picture is a picture of its own.
  for (size_t i = 0; i < shown[0].size() && i < shown[1].size(); ++i)
    EXPECT_GT(screens::changed(shown[0][i], shown[1][i], 0, 0, 640, 480), 2000) << i;
}

}  // namespace
