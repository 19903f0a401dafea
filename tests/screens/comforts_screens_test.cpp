// The whole application on the real backend (under Xvfb) with the player's
// comforts: a settings file read at start-up and written back, the English
// menus, the settings screen, HUD and pause menu, full screen, a virtual
// game controller playing a game, and a lost focus pausing it. Input comes
// from a second thread on real time, as a player's would; screenshots go to
// <build>/screenshots/.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "app/application.h"
#include "app/settings.h"
#include "app/settings_screen.h"
#include "app/title_menu.h"
#include "app/user_settings.h"
#include "common/table_screens.h"
#include "game/access.h"
#include "gameplay/game_loop.h"
#include "platform/sdl/sdl_backend.h"
#include "player/player.h"

namespace {

namespace fs = std::filesystem;
using screens::Pixels;
using screens::savePng;
using namespace std::chrono_literals;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Watches the application from the main thread: the last presented
// picture, what the tank does in play, and how often a pause menu opened.
class WatchingBackend : public pf::SdlBackend {
 public:
  void present() override {
    Pixels rgba;
    readScreen(rgba);
    const bool playing = dv::playInProgress();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      last_ = std::move(rgba);
      if (playing) {
        const dv::Player& p = dv::player();
        position_ = p.position;
        yaw_ = p.yaw;
        for (const auto& shot : p.shots) shotsSeen_ += shot.active ? 1 : 0;
      }
    }
    if (playing) ++playFrames;
    SdlBackend::present();
  }
  void setDrawTarget(pf::DrawTarget target) override {
    if (target == pf::DrawTarget::Front && dv::playInProgress()) ++frontInPlay;
    SdlBackend::setDrawTarget(target);
  }
  Pixels last() {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_;
  }
  pf::Vec3 position() {
    std::lock_guard<std::mutex> lock(mutex_);
    return position_;
  }
  float yaw() {
    std::lock_guard<std::mutex> lock(mutex_);
    return yaw_;
  }
  int64_t shotsSeen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return shotsSeen_;
  }
  // The screen as the next pump finds it (a pause menu draws on the front
  // buffer and presents nothing). GL belongs to the main thread, so the
  // picture is taken there.
  Pixels screenAtNextPump() {
    captured_ = false;
    wantCapture_ = true;
    for (int i = 0; i < 200 && !captured_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::lock_guard<std::mutex> lock(mutex_);
    return capture_;
  }
  void pumpMessages(pf::InputState& in) override {
    SdlBackend::pumpMessages(in);
    if (!wantCapture_) return;
    Pixels rgba;
    readScreen(rgba);
    std::lock_guard<std::mutex> lock(mutex_);
    capture_ = std::move(rgba);
    wantCapture_ = false;
    captured_ = true;
  }
  std::atomic<int> playFrames{0};
  std::atomic<int> frontInPlay{0};  // pause menus (and end screens) opened in play

 private:
  std::mutex mutex_;
  Pixels last_, capture_;
  std::atomic<bool> wantCapture_{false}, captured_{false};
  pf::Vec3 position_;
  float yaw_ = 0;
  int64_t shotsSeen_ = 0;
};

void pushKey(SDL_Scancode code, bool down, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  if (auto* b = pf::sdlBackend()) e.key.windowID = b->windowId();
  SDL_PushEvent(&e);
}

void tap(SDL_Scancode code) {
  pushKey(code, true);
  std::this_thread::sleep_for(140ms);  // shorter than a held arrow's repeat
  pushKey(code, false);
  std::this_thread::sleep_for(400ms);
}

class ComfortScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!screens::displayAndAssets(why)) GTEST_SKIP() << why;
    dir = fs::temp_directory_path() / ("dorvane_comfort_screens_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    for (const char* sub : {"model", "image", "sound"})
      fs::create_directory_symlink(fs::path(DORVANE_RUN_DIR) / sub, dir / sub);
    previous = fs::current_path();
    fs::current_path(dir);
    auto owned = std::make_unique<WatchingBackend>();
    backend = owned.get();
    pf::installBackend(std::move(owned));
    backend->setPacing(true);
  }
  void TearDown() override {
    if (!backend) return;
    dv::stopUsingSettings();
    fs::current_path(previous);
    fs::remove_all(dir);
  }
  fs::path settingsFile() const { return dir / "config" / "settings.ini"; }

  // Runs the application with `drive` on a second thread once the title
  // menu is up; closes the window after it returns. Returns the stderr.
  std::string run(const std::function<void()>& drive) {
    testing::internal::CaptureStderr();
    dv::useSettingsFile(settingsFile().string());
    std::atomic<bool> done{false};
    std::thread player([&] {
      for (int i = 0; i < 6000 && !done && backend->last().empty(); ++i) std::this_thread::sleep_for(10ms);
      std::this_thread::sleep_for(1500ms);  // past the title picture, into the menu
      drive();
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    });
    result = dv::runApplication();
    done = true;
    player.join();
    return testing::internal::GetCapturedStderr();
  }
  // Waits until `condition` holds, for at most `ms`.
  static bool waitFor(const std::function<bool()>& condition, int ms) {
    for (int i = 0; i < ms / 10; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return condition();
  }

  WatchingBackend* backend = nullptr;
  fs::path dir, previous;
  int result = -1;
};

// Pixels near a colour in a rectangle (text is anti-aliased).
int countNear(const Pixels& p, int x1, int y1, int x2, int y2, int r, int g, int b, int tolerance = 30) {
  int n = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) {
      const size_t i = (size_t(y) * 640 + size_t(x)) * 4;
      if (std::abs(p[i] - r) <= tolerance && std::abs(p[i + 1] - g) <= tolerance && std::abs(p[i + 2] - b) <= tolerance)
        ++n;
    }
  return n;
}

// The file asks for English, full screen and a quieter music; one line of
// it is damaged. The game starts that way, says which line it could not
// read, and saves what the settings screen changes — keeping the damaged
// text aside.
TEST_F(ComfortScreens, SettingsFromTheFileShowInEnglishAndChangesAreSavedBack) {
  const std::string text =
      "[audio]\nmusic_volume = 40\neffects_volume = lots\n[display]\nfullscreen = true\nlanguage = en\n";
  std::ofstream(settingsFile()) << text;
  Pixels menu, settingsPage, settingsJa;
  bool fullAtStart = false, windowedAfter = false;
  const std::string err = run([&] {
    // On a loaded machine the menu and the settings screen can take a while
    // to come up; a key pressed before then goes to the screen underneath.
    const auto shows = [&](int x1, int y1, int x2, int y2, int r, int g, int b) {
      const Pixels p = backend->last();
      return !p.empty() && countNear(p, x1, y1, x2, y2, r, g, b) > 20;
    };
    waitFor([&] { return shows(50, 50, 110, 68, 200, 200, 200); }, 5000);  // "Sortie"
    menu = backend->last();
    fullAtStart = pf::fullscreen();
    tap(SDL_SCANCODE_F2);
    waitFor([&] { return shows(70, 110, 200, 128, 250, 222, 222); }, 5000);  // "Music volume" highlighted
    settingsPage = backend->last();
    tap(SDL_SCANCODE_RIGHT);   // music 40 -> 45
    tap(SDL_SCANCODE_DOWN);
    tap(SDL_SCANCODE_DOWN);
    tap(SDL_SCANCODE_RETURN);  // full screen off
    windowedAfter = waitFor([] { return !pf::fullscreen(); }, 2000);
    tap(SDL_SCANCODE_DOWN);
    tap(SDL_SCANCODE_RETURN);  // Japanese
    std::this_thread::sleep_for(300ms);
    settingsJa = backend->last();
    tap(SDL_SCANCODE_ESCAPE);
  });
  ASSERT_EQ(result, 0);
  EXPECT_NE(err.find(settingsFile().string() + ": line 3: effects_volume"), std::string::npos) << err;
  EXPECT_TRUE(fullAtStart);
  EXPECT_TRUE(windowedAfter);

  ASSERT_FALSE(menu.empty());
  savePng(menu, "comfort_menu_en.png");
  savePng(settingsPage, "comfort_settings_en.png");
  savePng(settingsJa, "comfort_settings_ja.png");
  // "Sortie" at (50, 50) and the hint line at (250, 430) are drawn.
  EXPECT_GT(countNear(menu, 50, 50, 110, 68, 200, 200, 200), 20);
  EXPECT_GT(countNear(menu, 250, 430, 360, 448, 200, 200, 200), 20);
  EXPECT_GT(countNear(settingsPage, 70, 110, 200, 128, 250, 222, 222), 20);  // "Music volume" highlighted

  std::vector<std::string> warnings;
  const dv::Settings saved = dv::parseSettings(readText(settingsFile()), warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(saved.musicVolume, 45);
  EXPECT_EQ(saved.effectsVolume, 100);
  EXPECT_FALSE(saved.fullscreen);
  EXPECT_EQ(saved.language, dv::Language::Japanese);
  EXPECT_EQ(readText(settingsFile().string() + ".bad"), text);
}

// A game played with a virtual controller only: the menus by D-pad and A,
// then the left stick drives, the right stick turns, the trigger fires and
// Start pauses. Switching to another window pauses too. The HUD and the
// pause menu are in English.
TEST_F(ComfortScreens, AVirtualControllerPlaysAndALostFocusPauses) {
  std::ofstream(settingsFile()) << "[display]\nlanguage = en\n";
  SDL_Joystick* stick = nullptr;
  Pixels hud, paused;
  pf::Vec3 before, after;
  float yawBefore = 0, yawAfter = 0;
  int64_t shotsBefore = 0, shotsAfter = 0;
  int pausesByStart = 0, pausesByFocus = 0;
  const std::string err = run([&] {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) return;
    stick = SDL_JoystickOpen(index);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    auto press = [&](SDL_GameControllerButton b) {
      SDL_JoystickSetVirtualButton(stick, b, 1);
      std::this_thread::sleep_for(140ms);
      SDL_JoystickSetVirtualButton(stick, b, 0);
      std::this_thread::sleep_for(400ms);
    };
    std::this_thread::sleep_for(500ms);
    press(SDL_CONTROLLER_BUTTON_A);          // Sortie list
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // Normal
    press(SDL_CONTROLLER_BUTTON_A);          // start
    if (!waitFor([&] { return backend->playFrames > 60; }, 60000)) return;

    before = backend->position();
    yawBefore = backend->yaw();
    shotsBefore = backend->shotsSeen();
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    std::this_thread::sleep_for(1000ms);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 0);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    std::this_thread::sleep_for(200ms);
    after = backend->position();
    yawAfter = backend->yaw();
    shotsAfter = backend->shotsSeen();
    hud = backend->last();

    const int opened = backend->frontInPlay;
    press(SDL_CONTROLLER_BUTTON_START);  // pauses
    std::this_thread::sleep_for(300ms);
    pausesByStart = backend->frontInPlay - opened;
    paused = backend->screenAtNextPump();
    press(SDL_CONTROLLER_BUTTON_START);  // and continues
    std::this_thread::sleep_for(300ms);

    const int beforeFocus = backend->frontInPlay;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = backend->windowId();
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    std::this_thread::sleep_for(500ms);
    pausesByFocus = backend->frontInPlay - beforeFocus;
  });
  if (stick) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
    SDL_JoystickClose(stick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  ASSERT_EQ(result, 0);
  ASSERT_NE(stick, nullptr) << "no virtual controller: " << err;
  ASSERT_GT(backend->playFrames.load(), 60) << "the controller did not start a game";

  EXPECT_GT(std::hypot(after.x - before.x, after.z - before.z), 300.0f);  // driven
  EXPECT_GT(std::fabs(yawAfter - yawBefore), 1.0f);                       // turned (radians)
  EXPECT_GT(shotsAfter, shotsBefore);                                     // fired
  EXPECT_EQ(pausesByStart, 1);
  EXPECT_EQ(pausesByFocus, 1);

  ASSERT_FALSE(hud.empty());
  savePng(hud, "comfort_hud_en.png");
  savePng(paused, "comfort_pause_en.png");
  // "Score: N" at (30, 430) and the English pause menu at (300, 200).
  EXPECT_GT(countNear(hud, 30, 430, 110, 450, 120, 50, 50), 15);
  EXPECT_GT(countNear(paused, 300, 200, 400, 222, 250, 200, 200), 20);
}

// Mean brightness (r + g + b) of a rectangle.
double meanBrightness(const Pixels& p, int x1, int y1, int x2, int y2) {
  double sum = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) {
      const size_t i = (size_t(y) * 640 + size_t(x)) * 4;
      sum += p[i] + p[i + 1] + p[i + 2];
    }
  return sum / double((x2 - x1) * (y2 - y1));
}

// The pause menu in both languages: the game behind it dimmed, a title, and
// a marker beside the selected entry that moves with it (it reads without
// telling the two pinks apart). The HUD under it, on its plates.
TEST_F(ComfortScreens, ThePauseMenuDimsTheGameAndMarksTheSelection) {
  for (const char* language : {"ja", "en"}) {
    SCOPED_TRACE(language);
    std::ofstream(settingsFile()) << "[display]\nlanguage = " << language << "\n";
    Pixels hud, paused, abortSelected;
    run([&] {
      tap(SDL_SCANCODE_RETURN);  // Sortie list
      tap(SDL_SCANCODE_RETURN);  // Easy
      if (!waitFor([&] { return backend->playFrames > 90; }, 60000)) return;
      hud = backend->last();
      tap(SDL_SCANCODE_ESCAPE);
      std::this_thread::sleep_for(300ms);
      paused = backend->screenAtNextPump();
      tap(SDL_SCANCODE_DOWN);
      std::this_thread::sleep_for(300ms);
      abortSelected = backend->screenAtNextPump();
      tap(SDL_SCANCODE_UP);
      tap(SDL_SCANCODE_RETURN);  // continue
    });
    ASSERT_EQ(result, 0);
    ASSERT_FALSE(hud.empty());
    ASSERT_FALSE(paused.empty());
    ASSERT_FALSE(abortSelected.empty());
    const std::string tag = language;
    savePng(hud, "pause_menu_before_" + tag + ".png");
    savePng(paused, "pause_menu_" + tag + ".png");
    savePng(abortSelected, "pause_menu_abort_" + tag + ".png");

    // Away from the panel the frozen frame shows at about 40 % (the game's
    // last frame moves on by a frame or so before the menu opens).
    const double dimmed = meanBrightness(paused, 20, 60, 220, 380) / meanBrightness(hud, 20, 60, 220, 380);
    std::printf("%s: the game behind the pause menu at %.0f %% of its brightness\n", language, 100 * dimmed);
    EXPECT_GT(dimmed, 0.25);
    EXPECT_LT(dimmed, 0.55);
    // The title in the panel above the entries.
    EXPECT_GT(countNear(paused, 256, 152, 404, 184, 222, 222, 222), 20);
    // The marker beside the selected entry, and only there.
    for (const auto& [picture, selected] : {std::pair{&paused, 0}, std::pair{&abortSelected, 1}}) {
      EXPECT_GT(countNear(*picture, 276, 200 + 30 * selected, 296, 222 + 30 * selected, 250, 200, 200), 10);
      EXPECT_EQ(countNear(*picture, 276, 230 - 30 * selected, 296, 252 - 30 * selected, 250, 200, 200, 60), 0);
    }
    TearDown();
    SetUp();
  }
}

// Every menu page in both languages, for a look by eye (menus_<lang>_*.png),
// and nothing reaches the screen's right or bottom edge.
class MenuPages : public screens::TableScreens {
 protected:
  MenuPages() : TableScreens("menus") {}
  void TearDown() override {
    dv::stopUsingSettings();
    TableScreens::TearDown();
  }
  void shoot(const std::string& name) {
    Pixels screen;
    ASSERT_TRUE(backend->readScreen(screen));
    save(screen, name);
    int edge = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (x < 634 && y < 474) continue;
        const size_t i = (size_t(y) * 640 + size_t(x)) * 4;
        if (screen[i] + screen[i + 1] + screen[i + 2] > 30) ++edge;
      }
    EXPECT_EQ(edge, 0) << name;
  }
};

TEST_F(MenuPages, BothLanguages) {
  const fs::path file = fs::temp_directory_path() / ("dorvane_menu_pages_" + std::to_string(::getpid()) + ".ini");
  dv::useSettingsFile(file.string());
  for (const dv::Language language : {dv::Language::Japanese, dv::Language::English}) {
    dv::Settings s;
    s.language = language;
    dv::changeSettings(s);
    const std::string tag = language == dv::Language::English ? "en_" : "ja_";
    pf::setTextSize(17);  // as after the first pause: the wider of the two
    dv::drawTitleMenu(3, 0, true, 0);
    shoot(tag + "sortie_velto");
    dv::drawTitleMenu(0, 1, false, 0);
    shoot(tag + "controls");
    // The controls follow the bindings.
    s.keys[dv::ACTION_VIEW] = pf::keyFromName("E");
    s.keys[dv::ACTION_FIRE] = pf::keyFromName("Left Ctrl");
    dv::changeSettings(s);
    dv::drawTitleMenu(0, 1, false, 0);
    shoot(tag + "controls_rebound");
    dv::drawTitleMenu(0, 2, false, 0);
    shoot(tag + "scores");
    dv::drawTitleMenu(0, 3, true, 1);
    shoot(tag + "options");
    dv::drawTitleMenu(0, 3, true, 3);
    shoot(tag + "options_confirm");
    dv::drawSettingsScreen(1, 6, std::string(language == dv::Language::English
                                                 ? "Press a key for Jump / hover (Esc cancels)"
                                                 : "「ジャンプ・ホバー」のキーを押してください（Escで取り消し）"));
    shoot(tag + "settings_keys");
  }
  fs::remove(file);
}

}  // namespace
