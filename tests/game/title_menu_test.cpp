// The title menu: navigation with key repeat, the lists, the options, the
// deletion of the high scores, the how-to pages and the closing window.
#include "app/settings.h"
#include "app/title_menu.h"
#include "app/user_settings.h"
#include "game/app_fixture.h"
#include "game/language.h"
#include "game/save_file.h"
#include "platform/core/audio/sound_store.h"

namespace dvtest {
namespace {

using Type = pf::InputEvent::Type;

// Fixture helpers that schedule key presses, holds and close requests at given present counts
// through atPresent, and read the menu's state back from the recorded frames.
class TitleMenu : public AppFixture {
 public:
  // Holds `key` for the passes after present `from` up to present `to`.
  // Only for keys whose action does not wait for a release.
  void hold(int key, int64_t from, int64_t to) {
    // There is no present 0 to hook onto, so a hold starting at 0 presses the key directly and the
    // very first pass already sees it.
    if (from == 0)
      backend->setKey(key, true);
    else
      atPresent(from, [this, key] { backend->setKey(key, true); });
    // The release is scheduled at present `to`, so the pass that follows it sees the key up again.
    atPresent(to, [this, key] { backend->setKey(key, false); });
  }
  // A press seen by exactly one pass: the one after present n.
  void tapAfter(int64_t n, int key, int64_t holdMs = 20) {
    // The tap is scheduled at present n and starts at once, so with the default 20 ms hold the
    // next pass sees the press and the key is up again soon after; longer holdMs values keep it
    // down across later passes.
    atPresent(n, [this, key, holdMs] { tapInMs(0, key, holdMs); });
  }
  void closeAfter(int64_t n) {
    // A close request makes runTitleMenu return, and these tests expect false for it; that ends a
    // script without choosing Quit.
    atPresent(n, [this] { backend->requestClose(); });
  }
  // The main row and list line the menu showed in frame n (1-based).
  int rowIn(int64_t n) const { return (markerY(frames()[size_t(n - 1)], 30) - 50) / 30; }
  int listMarkerY(int64_t n) const { return markerY(frames()[size_t(n - 1)], 180); }
  // n is 1-based and must not exceed frames().size().
  const std::vector<pf::DrawRecord>& frame(int64_t n) const { return frames()[size_t(n - 1)]; }

  // Down held for 21 passes: row 3 (Options), list closed, frame 21.
  void goToOptions() { hold(pf::KEY_DOWN, 0, 21); }
};

// The Controls row shows the keys as they are bound, fire and bomb keys
// included, in both languages.
TEST_F(TitleMenu, TheControlsRowShowsTheKeysAsBound) {
  dv::useSettingsFile((dir / "settings.ini").string());
  // One language with its key overrides, and the lines expected at x = 200 after drawing the
  // Controls row; each expected y must hold exactly that one text.
  struct Case {
    dv::Language language;
    std::vector<std::pair<dv::KeyAction, const char*>> bound;
    std::vector<std::pair<int, const char*>> lines;  // y, text at x = 200
  };
  const Case cases[] = {
      {dv::Language::Japanese,
       {},
       {{80, "矢印,WASDキー：移動"},
        {140, "左クリック,Ｚキー：通常攻撃"},
        {170, "右クリック,Ｘキー：ボム"},
        {200, "Ｑキー：視点切り替え"},
        {230, "Ｐキー：メニューを開く"},
        {290, "Space：ジャンプ"}}},
      {dv::Language::English,
       {},
       {{80, "Arrows, W A S D: drive"},
        {140, "Left click or Z: fire"},
        {170, "Right click or X: bomb"},
        {200, "Q: switch the view"},
        {230, "P: open the menu"},
        {290, "Space: jump"}}},
      {dv::Language::Japanese,
       {{dv::ACTION_VIEW, "E"}, {dv::ACTION_FIRE, "F"}, {dv::ACTION_FORWARD, "I"}, {dv::ACTION_JUMP, "Keypad 0"}},
       {{80, "矢印,IASDキー：移動"},
        {140, "左クリック,Ｆキー：通常攻撃"},
        {200, "Ｅキー：視点切り替え"},
        {290, "Keypad 0：ジャンプ"}}},
      {dv::Language::English,
       {{dv::ACTION_VIEW, "E"}, {dv::ACTION_BOMB, "Left Shift"}, {dv::ACTION_LEFT, "Left Ctrl"}, {dv::ACTION_PAUSE, "O"}},
       {{80, "Arrows, W / Left Ctrl / S / D: drive"},
        {170, "Right click or Left Shift: bomb"},
        {200, "E: switch the view"},
        {230, "O: open the menu"}}},
  };
  for (const Case& c : cases) {
    // A fresh Settings for each case, so bindings from an earlier case do not carry over.
    dv::Settings s;
    s.language = c.language;
    s.languageChosen = true;
    // keys is indexed by the action, and keyFromName turns the display name back into the key
    // code.
    for (const auto& [action, key] : c.bound) s.keys[size_t(action)] = pf::keyFromName(key);
    dv::changeSettings(s);
    // Row 1 is Controls; the call presents, so backend->presented() holds just this screen.
    dv::drawTitleMenu(0, 1, false, 0);  // presents
    for (const auto& [y, text] : c.lines)
      EXPECT_EQ(textsAt(backend->presented(), 200, y), std::vector<std::string>{text}) << text;
  }
}

TEST_F(TitleMenu, HeldArrowsActOnTheirFirstFrameThenEveryTenFrames) {
  // Down is held for passes 1 to 35 and Up for passes 36 to 47, after which the close ends the
  // menu with 47 frames, one per pass.
  hold(pf::KEY_DOWN, 0, 35);
  hold(pf::KEY_UP, 35, 47);
  closeAfter(47);
  EXPECT_FALSE(dv::runTitleMenu(*game));
  ASSERT_EQ(frames().size(), 47u);
  for (int64_t n = 1; n <= 47; ++n) {
    int expected;
    // Example for n = 35: 1 + 34 / 10 = 4, so the row is 4 (Quit). Four moves would pass row 4, so
    // the min stops the expectation there.
    if (n <= 35)
      expected = std::min<int64_t>(4, 1 + (n - 1) / 10);  // Down moves at 1, 11, 21, 31
    else
      expected = 4 - int(1 + (n - 36) / 10);              // Up moves at 36, 46
    // rowIn maps marker y to a row as (y - 50) / 30, so y 140 is row 3.
    EXPECT_EQ(rowIn(n), expected) << "frame " << n;
  }
}

TEST_F(TitleMenu, DownInTheOptionsListStopsAtTheDeleteLine) {
  // Down moves at frames 1, 11 and 21, which puts the row on 3 (Options) in frame 21.
  goToOptions();
  tapAfter(22, pf::KEY_RIGHT);  // opens the list, waits for release
  hold(pf::KEY_DOWN, 24, 64);
  tapAfter(65, pf::KEY_RETURN);  // line 2: ask for confirmation
  tapAfter(67, pf::KEY_UP);
  closeAfter(69);
  EXPECT_FALSE(dv::runTitleMenu(*game));

  EXPECT_EQ(rowIn(21), 3);
  EXPECT_EQ(listMarkerY(22), -1);
  EXPECT_EQ(listMarkerY(23), 140);
  EXPECT_EQ(listMarkerY(25), 170);
  EXPECT_EQ(listMarkerY(35), 200);
  EXPECT_EQ(listMarkerY(64), 200);
  EXPECT_EQ(textsAt(frame(64), 200, 230), std::vector<std::string>{});
  EXPECT_EQ(listMarkerY(66), 230);
  EXPECT_EQ(textsAt(frame(66), 200, 230), std::vector<std::string>{"本当に削除してもよければYキーを押してください"});
  EXPECT_EQ(listMarkerY(68), 200);
}

TEST_F(TitleMenu, YDeletesTheHighScoresOnlyOnTheConfirmationLine) {
  // Four scores in the 16-byte save file, so the deletion below can be seen in both the file and
  // game->highScores.
  writeBytes(dv::SAVE_FILE_NAME, scoreBytes(10, 20, 30, 40));
  dv::readHighScores(*game);
  auto pcm = std::make_shared<pf::PcmBuffer>();
  // A silent buffer under its own name, so the sound played on deletion can be identified by name.
  pcm->samples.assign(44100 * 2, 0.0f);
  game->quietDeathSound = pf::createSoundFromPcm(pcm, "quiet-death");

  goToOptions();
  tapAfter(22, pf::KEY_RETURN);  // opens the list
  tapAfter(24, pf::KEY_Y);       // line 0
  tapAfter(26, pf::KEY_DOWN);
  tapAfter(28, pf::KEY_Y);       // line 1
  tapAfter(30, pf::KEY_DOWN);
  tapAfter(32, pf::KEY_Y);       // line 2
  atPresent(33, [this] { EXPECT_EQ(readBytes(dv::SAVE_FILE_NAME), scoreBytes(10, 20, 30, 40)); });
  tapAfter(34, pf::KEY_RETURN);  // line 3
  tapAfter(36, pf::KEY_Y);       // delete
  std::vector<std::string> soundsOnDelete;
  // Collected at present 37, this holds the sounds of the pass that handled Y.
  atPresent(37, [&] { soundsOnDelete = backend->soundsSincePresent(); });
  // With the list closed by the deletion, Up moves the main row from 3 to 2, whose frame 39 shows
  // the zeroed easy score.
  tapAfter(38, pf::KEY_UP);      // list closed: the row moves to High scores
  closeAfter(40);
  EXPECT_FALSE(dv::runTitleMenu(*game));

  EXPECT_EQ(listMarkerY(33), 200);
  EXPECT_EQ(listMarkerY(35), 230);
  EXPECT_EQ(listMarkerY(37), -1);  // closed by the deletion
  // 16 zero bytes: all four scores, 4 bytes each, are cleared.
  EXPECT_EQ(readBytes(dv::SAVE_FILE_NAME), std::vector<uint8_t>(16, 0));
  EXPECT_EQ(game->highScores, (std::array<int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(soundsOnDelete, std::vector<std::string>{"quiet-death"});
  EXPECT_EQ(rowIn(39), 2);
  EXPECT_EQ(textsAt(frame(39), 200, 110), std::vector<std::string>{"簡単:0"});
}

TEST_F(TitleMenu, ViewOptionRightSetsFirstPersonLeftOnTheClosedRowSetsThirdPerson) {
  // The view text at (250, 140) starts as third person in frame 23.
  goToOptions();
  tapAfter(22, pf::KEY_RIGHT);  // opens the list
  tapAfter(24, pf::KEY_RIGHT);  // line 0: first person
  tapAfter(26, pf::KEY_RETURN); // closes the list
  // Left on the closed Options row changes the view without opening the list.
  tapAfter(28, pf::KEY_LEFT);   // closed row: third person
  closeAfter(30);
  EXPECT_FALSE(dv::runTitleMenu(*game));

  EXPECT_EQ(textsAt(frame(23), 250, 140), std::vector<std::string>{"三人称"});
  EXPECT_EQ(textsAt(frame(25), 250, 140), std::vector<std::string>{"一人称"});
  EXPECT_EQ(listMarkerY(27), -1);
  EXPECT_EQ(textsAt(frame(27), 250, 140), std::vector<std::string>{"一人称"});
  EXPECT_EQ(textsAt(frame(29), 250, 140), std::vector<std::string>{"三人称"});
  // viewMode ends at 1, the value the last Left set.
  EXPECT_EQ(tank->viewMode, 1);
}

TEST_F(TitleMenu, HeldRightOrLeftChangesTheSensitivityByExactlyOneStep) {
  goToOptions();
  tapAfter(22, pf::KEY_RIGHT);
  tapAfter(24, pf::KEY_DOWN);
  // Held for two seconds, Right still changes the value by one step only: 0.200 to 0.210 in frame
  // 27.
  tapAfter(26, pf::KEY_RIGHT, 2000);  // held for two seconds
  tapAfter(28, pf::KEY_LEFT, 500);
  tapAfter(30, pf::KEY_LEFT, 500);
  closeAfter(32);
  EXPECT_FALSE(dv::runTitleMenu(*game));

  // EXPECT_EQ demands the exact float, so each expected step repeats the sum in double followed by
  // narrowing to float, instead of writing 0.19f.
  const float up = float(double(0.2f) + double(0.01f));
  const float back = float(double(up) - double(0.01f));
  const float down = float(double(back) - double(0.01f));
  EXPECT_EQ(textsAt(frame(25), 310, 170), std::vector<std::string>{"0.200"});
  EXPECT_EQ(textsAt(frame(27), 310, 170), std::vector<std::string>{"0.210"});
  EXPECT_EQ(textsAt(frame(29), 310, 170), std::vector<std::string>{"0.200"});
  EXPECT_EQ(textsAt(frame(31), 310, 170), std::vector<std::string>{"0.190"});
  EXPECT_EQ(tank->mouseSensitivity, down);
}

TEST_F(TitleMenu, HighScoresRowShowsTheFileScores) {
  // Little-endian 32-bit scores: D2 04 gives 1234, 05 gives 5, four FF bytes give -1, and 00 01
  // gives 256.
  writeBytes(dv::SAVE_FILE_NAME, {0xD2, 0x04, 0, 0, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0});
  dv::readHighScores(*game);
  // Down acts at frames 1 and 11, so frame 12 shows row 2 (High scores).
  hold(pf::KEY_DOWN, 0, 11);
  closeAfter(12);
  EXPECT_FALSE(dv::runTitleMenu(*game));
  EXPECT_EQ(rowIn(12), 2);
  EXPECT_EQ(textsAt(frame(12), 200, 110), std::vector<std::string>{"簡単:1234"});
  EXPECT_EQ(textsAt(frame(12), 200, 140), std::vector<std::string>{"普通:5"});
  EXPECT_EQ(textsAt(frame(12), 200, 170), std::vector<std::string>{"難しい:-1"});
  EXPECT_EQ(textsAt(frame(12), 200, 200), std::vector<std::string>{"ＶＥＬＴＯ:256"});
}

TEST_F(TitleMenu, SortieListShowsTheModeAndItsDescription) {
  // Right on row 0 (Sortie) opens the mode list with its first line at 50; frame 2 also shows that
  // mode's description at (200, 180).
  tapAfter(1, pf::KEY_RIGHT);  // opens the list
  tapAfter(3, pf::KEY_DOWN);
  tapAfter(5, pf::KEY_DOWN);
  tapAfter(7, pf::KEY_DOWN);
  // The fourth line, at 140, is the last; this Down leaves the marker there.
  tapAfter(9, pf::KEY_DOWN);   // already at VELTO
  // Left closes the list and keeps the row on 0.
  tapAfter(11, pf::KEY_LEFT);  // closes the list
  closeAfter(13);
  EXPECT_FALSE(dv::runTitleMenu(*game));

  EXPECT_EQ(listMarkerY(1), -1);
  EXPECT_EQ(listMarkerY(2), 50);
  EXPECT_EQ(textsAt(frame(2), 200, 180), std::vector<std::string>{"耐久力二倍 敵少な目"});
  EXPECT_EQ(listMarkerY(4), 80);
  EXPECT_EQ(listMarkerY(6), 110);
  EXPECT_EQ(listMarkerY(8), 140);
  EXPECT_EQ(listMarkerY(10), 140);
  // The selected mode's text is drawn twice at the same place in frame 10, and its note appears at
  // (200, 240).
  EXPECT_EQ(textsAt(frame(10), 200, 140), (std::vector<std::string>{"ＶＥＬＴＯ", "ＶＥＬＴＯ"}));
  EXPECT_EQ(textsAt(frame(10), 200, 240), std::vector<std::string>{"開始8秒は読み込みの為処理が遅くなります"});
  EXPECT_EQ(listMarkerY(12), -1);
  EXPECT_EQ(rowIn(12), 0);
}

TEST_F(TitleMenu, EnterOnAModeRunsAGameAndComesBackWithTheListClosed) {
  tapAfter(1, pf::KEY_RETURN);  // opens the list
  tapAfter(3, pf::KEY_DOWN);    // Normal
  // The game begins with frame 6.
  tapAfter(5, pf::KEY_RETURN);  // starts the game
  int32_t modeInGame = -1;
  // Ten frames into the game, write a new best into the file and abort.
  atPresent(16, [&] {
    modeInGame = game->mode;
    writeBytes(dv::SAVE_FILE_NAME, scoreBytes(0, 5, 0, 0));
    tapInMs(0, pf::KEY_P);
    tapInMs(100, pf::KEY_DOWN);
    tapInMs(200, pf::KEY_RETURN);
  });
  closeAfter(19);
  EXPECT_FALSE(dv::runTitleMenu(*game));

  EXPECT_EQ(modeInGame, dv::MODE_NORMAL);
  // Each game frame advances frameClock, and twelve presents (6 to 17) belonged to the game.
  EXPECT_EQ(game->frameClock, 12);  // frames 6..17 were the game's
  // The scores afterwards are the ones written to the file during the game, not the zeros from
  // before it.
  EXPECT_EQ(game->highScores, (std::array<int32_t, 4>{0, 5, 0, 0}));
  EXPECT_EQ(rowIn(18), 0);
  EXPECT_EQ(listMarkerY(18), -1);
}

TEST_F(TitleMenu, QuitReturnsTrue) {
  // Down held through 31 reaches row 4 at frame 31, and Return on it ends the menu with true,
  // without any close request.
  hold(pf::KEY_DOWN, 0, 31);
  tapAfter(32, pf::KEY_RETURN);
  EXPECT_TRUE(dv::runTitleMenu(*game));
  EXPECT_EQ(rowIn(32), 4);
}

TEST_F(TitleMenu, ControlsShowTheTenPagesOneAfterAnother) {
  tapAfter(1, pf::KEY_DOWN);
  // Row 1 (Controls) is open by frame 2. Right opens the pages, and a Space every 100 ms turns
  // each of the ten.
  atPresent(2, [this] {
    tapInMs(0, pf::KEY_RIGHT);
    for (int page = 1; page <= 10; ++page) tapInMs(100 * page, pf::KEY_SPACE);
  });
  closeAfter(14);
  EXPECT_FALSE(dv::runTitleMenu(*game));

  ASSERT_GE(frames().size(), 14u);
  // Frames 3 to 12 are the ten pages: each starts with a clear and draws no text.
  for (int64_t n = 3; n <= 12; ++n) {
    EXPECT_TRUE(backend->texts(frame(n)).empty()) << "frame " << n;
    ASSERT_FALSE(frame(n).empty());
    EXPECT_EQ(frame(n).front().kind, pf::DrawRecord::Kind::Clear);
  }
  // After the last page the menu is back on row 1.
  EXPECT_EQ(rowIn(13), 1);
}

class TitleMenuWithAssets : public TitleMenu {
 protected:
  // With assets loaded, the how-to page handles are real images, which the picture test below
  // needs.
  bool wantsAssets() const override { return true; }
};

// In the language of the menus: the English pages are pictures of their own.
class HowToPagesByLanguage : public TitleMenuWithAssets, public ::testing::WithParamInterface<dv::Language> {};

TEST_P(HowToPagesByLanguage, ShowTheTenPicturesInOrder) {
  dv::setLanguage(GetParam());
  // The handles are chosen by language, and the test checks they differ between languages.
  const auto& pages = GetParam() == dv::Language::English ? game->howToPagesEnglish : game->howToPages;
  tapAfter(1, pf::KEY_DOWN);
  atPresent(2, [this] {
    tapInMs(0, pf::KEY_RETURN);
    for (int page = 1; page <= 10; ++page) tapInMs(100 * page, pf::KEY_SPACE);
  });
  closeAfter(13);
  EXPECT_FALSE(dv::runTitleMenu(*game));

  ASSERT_GE(frames().size(), 13u);
  for (int page = 0; page < 10; ++page) {
    SCOPED_TRACE(page);
    ASSERT_GE(pages[size_t(page)], 0);
    EXPECT_NE(game->howToPagesEnglish[size_t(page)], game->howToPages[size_t(page)]);
    std::vector<int> images;
    // Each page frame must draw exactly one image, the page's own, at 640 x 480.
    for (const pf::DrawRecord& r : frame(3 + page))
      if (r.kind == pf::DrawRecord::Kind::Image) {
        images.push_back(r.handle);
        EXPECT_EQ(r.x2 - r.x1, 640);
        EXPECT_EQ(r.y2 - r.y1, 480);
      }
    EXPECT_EQ(images, std::vector<int>{pages[size_t(page)]});
  }
}

// The name generator gives readable suffixes instead of parameter indices.
INSTANTIATE_TEST_SUITE_P(Languages, HowToPagesByLanguage,
                         ::testing::Values(dv::Language::Japanese, dv::Language::English),
                         [](const auto& info) { return info.param == dv::Language::English ? "English" : "Japanese"; });

// A close request ends every wait of the menu: the window always closes.
TEST_F(TitleMenu, ClosingWindowEndsTheWaits) {
  // A label for SCOPED_TRACE and a script of input for one kind of wait inside the menu.
  struct Case {
    const char* name;
    std::function<void(TitleMenu&)> script;
  };
  const Case cases[] = {
      {"wait for release after Enter",
       [](TitleMenu& t) { t.atPresent(1, [&t] {
           // Return is pressed with no release, so the menu waits for the release until the close
           // arrives 500 ms later.
           t.keyInMs(0, pf::KEY_RETURN, true);
           t.inMs(500, Type::Close);
         }); }},
      {"how-to page waiting for a press",
       [](TitleMenu& t) {
         t.tapAfter(1, pf::KEY_DOWN);
         t.atPresent(2, [&t] {
           t.tapInMs(0, pf::KEY_RETURN);
           t.inMs(500, Type::Close);
         });
       }},
      {"how-to page waiting for a release",
       [](TitleMenu& t) {
         t.tapAfter(1, pf::KEY_DOWN);
         t.atPresent(2, [&t] {
           t.tapInMs(0, pf::KEY_RETURN);
           // Space stays down, so the page waits for its release when the close comes.
           t.keyInMs(100, pf::KEY_SPACE, true);
           t.inMs(500, Type::Close);
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilding the fixture gives each script a fresh game, backend and schedule.
    TearDown();
    SetUp();
    c.script(*this);
    EXPECT_FALSE(dv::runTitleMenu(*game));
  }
}

}  // namespace
}  // namespace dvtest
