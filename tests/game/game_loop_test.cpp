// One whole game: its length, its end checks in order, the pause menu and
// the end screen.
#include "game/app_fixture.h"
#include "game/language.h"
#include "game/save_file.h"
#include "gameplay/end_screen.h"
#include "gameplay/game_loop.h"
#include "gameplay/pause_menu.h"

namespace dvtest {
namespace {

using Type = pf::InputEvent::Type;

class GameLoop : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    keepFrames = false;
    game->orangeBoxModel = ORANGE_BOX;
  }

  // Image handles drawn on the front buffer since the last present, in order.
  std::vector<int> endScreenImages() const {
    std::vector<int> out;
    for (const pf::DrawRecord& r : backend->front())
      if (r.kind == pf::DrawRecord::Kind::Image) out.push_back(r.handle);
    return out;
  }

  // Taps Enter at 3.5 s and 7.5 s after the n-th present: enough to dismiss
  // one end screen, or two in a row.
  void dismissEndScreensAfter(int64_t n) {
    atPresent(n, [this] {
      tapInMs(3500, pf::KEY_RETURN);
      tapInMs(7500, pf::KEY_RETURN);
    });
  }

  static constexpr int ORANGE_BOX = 9100;
};

TEST_F(GameLoop, TimeUpAfter18000FramesShowsTheClearScreen) {
  writeBytes(dv::SAVE_FILE_NAME, scoreBytes(0, 0, 0, 0));
  game->mode = dv::MODE_NORMAL;
  std::vector<std::string> firstHud, lastHud;
  bool orangeOnLast = true, orangeOnBeforeLast = false;
  atPresent(1, [&] { firstHud = backend->texts(backend->presented()); });
  auto drawsOrange = [this] {
    for (const pf::DrawRecord& r : backend->presented())
      if (r.kind == pf::DrawRecord::Kind::Model && r.handle == ORANGE_BOX) return true;
    return false;
  };
  atPresent(17000, [&] { tank->score = 321; });
  atPresent(17999, [&] { orangeOnBeforeLast = drawsOrange(); });
  atPresent(18000, [&] {
    lastHud = backend->texts(backend->presented());
    orangeOnLast = drawsOrange();
  });
  dismissEndScreensAfter(18000);

  dv::runGame(*game);

  EXPECT_EQ(game->frameClock, 18000);
  EXPECT_EQ(backend->presentCount(), 18000);
  EXPECT_FALSE(game->running);
  EXPECT_EQ(firstHud, (std::vector<std::string>{"Score：0", "Time 5:00"}));
  EXPECT_EQ(lastHud, (std::vector<std::string>{"Score：321", "Time  0:00"}));
  EXPECT_TRUE(orangeOnBeforeLast);
  EXPECT_FALSE(orangeOnLast);
  EXPECT_EQ(endScreenImages(), std::vector<int>{CLEAR_IMAGE});
  EXPECT_EQ(textsAt(backend->front(), 290, 192), std::vector<std::string>{"321"});
  EXPECT_EQ(readBytes(dv::SAVE_FILE_NAME), scoreBytes(0, 321, 0, 0));
}

TEST_F(GameLoop, DestroyedTankEndsTheGameWithTheGameOverScreen) {
  game->mode = dv::MODE_HARD;
  atPresent(250, [&] {
    tank->hp = 0;
    tank->score = 55;
  });
  dismissEndScreensAfter(250);

  dv::runGame(*game);

  EXPECT_EQ(game->frameClock, 250);
  EXPECT_EQ(backend->presentCount(), 250);
  EXPECT_EQ(endScreenImages(), std::vector<int>{OVER_IMAGE});
  // No save file yet: the first finished game creates it.
  EXPECT_EQ(readBytes(dv::SAVE_FILE_NAME), scoreBytes(0, 0, 55, 0));
}

TEST_F(GameLoop, TankDestroyedOnTheLastFrameGetsBothScreensClearFirst) {
  game->mode = dv::MODE_EASY;
  atPresent(18000, [&] {
    tank->hp = -4;
    tank->score = 9;
  });
  dismissEndScreensAfter(18000);

  dv::runGame(*game);

  EXPECT_EQ(backend->presentCount(), 18000);
  EXPECT_EQ(endScreenImages(), (std::vector<int>{CLEAR_IMAGE, OVER_IMAGE}));
  EXPECT_EQ(textsAt(backend->front(), 290, 192), (std::vector<std::string>{"9", "9"}));
}

// The end screens in the language of the menus; a missing English picture
// leaves the Japanese one, which still says game over and shows the score.
TEST_F(GameLoop, EndScreensFollowTheLanguage) {
  struct Case {
    dv::Language language;
    int englishClear, englishOver;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {dv::Language::Japanese, CLEAR_IMAGE_EN, OVER_IMAGE_EN, {CLEAR_IMAGE, OVER_IMAGE}},
      {dv::Language::English, CLEAR_IMAGE_EN, OVER_IMAGE_EN, {CLEAR_IMAGE_EN, OVER_IMAGE_EN}},
      {dv::Language::English, -1, OVER_IMAGE_EN, {CLEAR_IMAGE, OVER_IMAGE_EN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.language));
    SCOPED_TRACE(c.englishClear);
    dv::setLanguage(c.language);
    game->gameClearImageEnglish = c.englishClear;
    game->gameOverImageEnglish = c.englishOver;
    game->mode = dv::MODE_EASY;
    const int64_t last = backend->presentCount() + 18000;
    atPresent(last, [&] { tank->hp = -4; });
    dismissEndScreensAfter(last);
    dv::runGame(*game);
    EXPECT_EQ(endScreenImages(), c.shown);
  }
  dv::setLanguage(dv::Language::Japanese);
}

TEST_F(GameLoop, EasyStartsWithTwoHundredHitPoints) {
  int32_t hpOnFirstFrame = 0;
  game->mode = dv::MODE_EASY;
  atPresent(1, [&] {
    hpOnFirstFrame = tank->hp;
    backend->requestClose();
  });
  dv::runGame(*game);
  EXPECT_EQ(hpOnFirstFrame, 200);
}

// P opens the pause menu; Down selects 中止 and Enter aborts: the frame
// completes, the game ends without an end screen and writes nothing.
TEST_F(GameLoop, PauseMenuAbortEndsTheGameWithoutEndScreen) {
  game->mode = dv::MODE_NORMAL;
  std::vector<pf::DrawRecord> pauseDraws;
  atPresent(100, [&] {
    tapInMs(0, pf::KEY_P);
    tapInMs(200, pf::KEY_DOWN);
    tapInMs(400, pf::KEY_RETURN);
  });
  atPresent(101, [&] { pauseDraws = backend->front(); });

  dv::runGame(*game);

  EXPECT_EQ(backend->presentCount(), 101);
  EXPECT_EQ(game->frameClock, 101);
  EXPECT_FALSE(game->running);
  EXPECT_TRUE(endScreenImages().empty());
  EXPECT_FALSE(fs::exists(dv::SAVE_FILE_NAME));
  // The abort entry was drawn highlighted, at size 20, on the front buffer.
  bool abortHighlighted = false;
  for (const pf::DrawRecord& r : pauseDraws)
    if (r.text == "中止" && r.x1 == 300 && r.color.r == 250 && r.color.g == 200 && r.textSize == 20) abortHighlighted = true;
  EXPECT_TRUE(abortHighlighted);
  EXPECT_EQ(backend->drawTarget(), pf::DrawTarget::Back);
  EXPECT_FALSE(backend->cursorVisible());
}

// Escape held to open the menu does not close it: a fresh Escape is needed.
// The game clock stands still while the platform clock runs on, and the text
// is drawn at 17 from then on.
TEST_F(GameLoop, PauseFreezesTheGameClockAndLeavesTextSizeSeventeen) {
  game->mode = dv::MODE_NORMAL;
  int64_t msBefore = 0, msAfter = 0;
  int32_t clockBefore = 0, clockAfter = 0;
  int sizeBefore = 0, sizeAfter = 0;
  // The time label's: the score has a size of its own.
  auto hudSize = [this] {
    for (const pf::DrawRecord& r : backend->presented())
      if (r.kind == pf::DrawRecord::Kind::Text && r.target == pf::DrawTarget::Back && r.text.rfind("Time", 0) == 0)
        return r.textSize;
    return 0;
  };
  atPresent(10, [&] {
    sizeBefore = hudSize();
    msBefore = nowMs();
    clockBefore = game->frameClock;
    keyInMs(0, pf::KEY_ESCAPE, true);
    keyInMs(1000, pf::KEY_ESCAPE, false);  // held for a second: must not close it
    tapInMs(2000, pf::KEY_ESCAPE);
  });
  // A loop that polls without letting time pass would spin forever here:
  // detect it and close the window instead of hanging.
  int64_t lastPollTicks = -1, pollsWithoutTime = 0;
  bool spun = false;
  backend->onPoll = [&] {
    pollsWithoutTime = nowTicks() == lastPollTicks ? pollsWithoutTime + 1 : 0;
    lastPollTicks = nowTicks();
    if (pollsWithoutTime > 1000 && !spun) {
      spun = true;
      backend->requestClose();
    }
  };
  atPresent(11, [&] {
    msAfter = nowMs();
    clockAfter = game->frameClock;
    sizeAfter = hudSize();
    backend->requestClose();
  });

  dv::runGame(*game);
  backend->onPoll = nullptr;

  EXPECT_FALSE(spun) << "the pause menu polled without yielding";
  EXPECT_EQ(sizeBefore, 16);
  EXPECT_EQ(sizeAfter, 17);
  EXPECT_EQ(clockAfter, clockBefore + 1);
  EXPECT_GE(msAfter - msBefore, 2000);
  EXPECT_EQ(pf::textSize(), 17);
}

TEST_F(GameLoop, ClosingTheWindowDuringPlayEndsTheGameQuietly) {
  game->mode = dv::MODE_NORMAL;
  atPresent(30, [&] { backend->requestClose(); });
  dv::runGame(*game);
  EXPECT_EQ(backend->presentCount(), 30);
  EXPECT_TRUE(endScreenImages().empty());
  EXPECT_FALSE(fs::exists(dv::SAVE_FILE_NAME));
}

using EndScreen = AppFixture;

// A key held through the 3 s sleep must be released and pressed afresh;
// keys other than Enter and Escape only restart the wait.
TEST_F(EndScreen, IgnoresAKeyHeldThroughItsSleep) {
  tank->score = 12;
  backend->setKey(pf::KEY_RETURN, true);
  keyInMs(3500, pf::KEY_RETURN, false);
  tapInMs(4000, pf::KEY_SPACE);
  tapInMs(5000, pf::KEY_RETURN);
  const int64_t start = nowMs();

  dv::showEndScreen(*game, true);

  const int64_t took = nowMs() - start;
  EXPECT_GE(took, 5100);
  EXPECT_LT(took, 5200);
  EXPECT_EQ(backend->drawTarget(), pf::DrawTarget::Back);
  EXPECT_TRUE(backend->cursorVisible());
  EXPECT_EQ(textsAt(backend->front(), 290, 192), std::vector<std::string>{"12"});
}

TEST_F(EndScreen, EscapeDismissesAndAClosingWindowEndsTheWait) {
  tapInMs(3200, pf::KEY_ESCAPE);
  int64_t start = nowMs();
  dv::showEndScreen(*game, false);
  EXPECT_LT(nowMs() - start, 3400);

  inMs(4000, Type::Close);
  start = nowMs();
  dv::showEndScreen(*game, false);
  EXPECT_LT(nowMs() - start, 4200);
  EXPECT_TRUE(pf::isClosing());
}

}  // namespace
}  // namespace dvtest
