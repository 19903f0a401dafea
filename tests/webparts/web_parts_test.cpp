#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/pad_map.h"
#include "platform/web/frame_clock.h"
#include "platform/web/key_codes.h"
#include "platform/web/pad_layout.h"

namespace pf::web {
namespace {

// Drives the clock as the backend does: a present at some time, then the
// wait for the first display frame at which its tick is due (or none when
// catching up). Returns how many game updates ran in `seconds`.
template <class Work>
double updatesPerSecondWith(double displayHz, Work workMs, double seconds, double jitterMs) {
  FrameClock clock;
  clock.reset(0);
  const double frame = 1000.0 / displayHz;
  double now = 0, shown = 0;
  int updates = 0, n = 0;
  while (now < seconds * 1000) {
    now += workMs(updates);  // the update and its drawing
    ++updates;
    const double tick = clock.nextTick(now);
    if (FrameClock::catchingUp(tick, now) && now - shown < FrameClock::kMaxUnshownMs) continue;
    // The next display frames, each a little early or late.
    do {
      const double next = (std::floor(now / frame) + 1) * frame + ((n++ % 2) ? jitterMs : -jitterMs);
      now = next > now ? next : now + frame;
    } while (!FrameClock::due(tick, now));
    shown = now;
  }
  return updates / (now / 1000.0);
}

double updatesPerSecond(double displayHz, double workMs, double seconds, double jitterMs = 0) {
  return updatesPerSecondWith(displayHz, [workMs](int) { return workMs; }, seconds, jitterMs);
}

TEST(FrameClock, SixtyUpdatesASecondWhateverTheDisplay) {
  struct Case {
    double hz, workMs, jitterMs;
  };
  const Case cases[] = {
      {60, 2, 0},    {60, 2, 0.3},  {120, 2, 0},  {120, 2, 0.4}, {144, 2, 0},
      {144, 5, 0.4}, {75, 3, 0.2},  {240, 1, 0},  {60, 14, 0.5},
  };
  for (const Case& c : cases) {
    const double rate = updatesPerSecond(c.hz, c.workMs, 20, c.jitterMs);
    EXPECT_NEAR(rate, 60.0, 0.1) << c.hz << " Hz, " << c.workMs << " ms of work, jitter " << c.jitterMs;
  }
}

TEST(FrameClock, SlowFramesCatchUpOnASixtyHertzDisplay) {
  // One frame in ten takes 30 ms (a busy machine): a 60 Hz display cannot
  // show more than 60 frames a second, so the frames after it run unseen
  // until the game is back on its grid, and it keeps real time.
  auto hiccups = [](int n) { return n % 10 == 0 ? 30.0 : 3.0; };
  EXPECT_NEAR(updatesPerSecondWith(60, hiccups, 20, 0.3), 60.0, 0.1);
  EXPECT_NEAR(updatesPerSecondWith(144, hiccups, 20, 0.3), 60.0, 0.1);
}

TEST(FrameClock, FarBehindRestartsFromNow) {
  FrameClock clock;
  clock.reset(1000);
  EXPECT_DOUBLE_EQ(clock.nextTick(1000), 1000 + FrameClock::kPeriodMs);
  // A stall of a second: the grid does not ask for 60 frames at once.
  EXPECT_DOUBLE_EQ(clock.nextTick(2000), 2000);
  EXPECT_DOUBLE_EQ(clock.nextTick(2001), 2000 + FrameClock::kPeriodMs);
}

TEST(WebKeys, SameCodesAsTheDesktop) {
  struct Case {
    const char* dom;
    SDL_Scancode sdl;
  };
  const Case cases[] = {
      {"KeyW", SDL_SCANCODE_W},          {"KeyA", SDL_SCANCODE_A},         {"Space", SDL_SCANCODE_SPACE},
      {"Enter", SDL_SCANCODE_RETURN},    {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
      {"ArrowUp", SDL_SCANCODE_UP},      {"ArrowLeft", SDL_SCANCODE_LEFT}, {"Escape", SDL_SCANCODE_ESCAPE},
      {"F2", SDL_SCANCODE_F2},           {"ShiftLeft", SDL_SCANCODE_LSHIFT},
      {"ControlRight", SDL_SCANCODE_RCTRL}, {"IntlYen", SDL_SCANCODE_INTERNATIONAL3},
      {"Tab", SDL_SCANCODE_TAB},         {"Digit0", SDL_SCANCODE_0},       {"Delete", SDL_SCANCODE_DELETE},
  };
  for (const Case& c : cases) {
    EXPECT_NE(keyCodeOfDomCode(c.dom), 0) << c.dom;
    EXPECT_EQ(keyCodeOfDomCode(c.dom), sdl::keyCodeOf(c.sdl)) << c.dom;
  }
  EXPECT_EQ(keyCodeOfDomCode("KeyW"), KEY_W);
  EXPECT_EQ(keyCodeOfDomCode("Unidentified"), 0);
  EXPECT_EQ(keyCodeOfDomCode(""), 0);
  EXPECT_EQ(keyCodeOfDomCode(nullptr), 0);
}

// Each control of a standard-mapping pad means what the same control of an
// SDL game controller means on the desktop, in both layouts.
TEST(WebPads, SameLayoutAsTheDesktop) {
  struct Control {
    int web;                       // PadButton, or -1
    SDL_GameControllerButton sdl;  // the same control
  };
  const Control buttons[] = {
      {PAD_A, SDL_CONTROLLER_BUTTON_A},         {PAD_B, SDL_CONTROLLER_BUTTON_B},
      {PAD_X, SDL_CONTROLLER_BUTTON_X},         {PAD_Y, SDL_CONTROLLER_BUTTON_Y},
      {PAD_LB, SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, {PAD_RB, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
      {PAD_BACK, SDL_CONTROLLER_BUTTON_BACK},   {PAD_START, SDL_CONTROLLER_BUTTON_START},
      {PAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP},  {PAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
      {PAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {PAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
  };
  struct Sticks {
    float lx, ly, lt, rt;
  };
  const Sticks sticks[] = {{0, 0, 0, 0}, {-0.9f, 0, 0, 0}, {0.5f, 0.2f, 0, 0}, {0, -0.4f, 0, 0},
                           {0, 0.36f, 0, 0}, {0.3f, 0.3f, 0, 0}, {0, 0, 0.6f, 0}, {0, 0, 0, 0.5f}};
  for (PadLayout layout : {PadLayout::Menus, PadLayout::Play}) {
    for (int held = -1; held < int(std::size(buttons)); ++held) {
      for (const Sticks& st : sticks) {
        StandardPad web;
        sdl::PadState desk;
        if (held >= 0) {
          web.buttons[buttons[held].web] = true;
          desk.buttons[buttons[held].sdl] = true;
        }
        web.axes[0] = desk.leftX = st.lx;
        web.axes[1] = desk.leftY = st.ly;
        web.triggers[0] = desk.leftTrigger = st.lt;
        web.triggers[1] = desk.rightTrigger = st.rt;
        bool webKeys[256] = {}, deskKeys[256] = {};
        int webButtons = 0, deskButtons = 0;
        mapStandardPad(web, layout, webKeys, webButtons);
        sdl::mapPad(desk, layout, deskKeys, deskButtons);
        EXPECT_EQ(webButtons, deskButtons) << int(layout) << " " << held << " " << st.lx << "," << st.ly;
        for (int k = 0; k < 256; ++k) EXPECT_EQ(webKeys[k], deskKeys[k]) << "key " << k << " layout " << int(layout) << " held " << held;
      }
    }
  }
  for (float axis : {-1.0f, -0.5f, -0.15f, 0.0f, 0.1f, 0.3f, 0.8f, 1.0f}) EXPECT_EQ(padAimSpeed(axis), sdl::aimSpeed(axis)) << axis;
}

}  // namespace
}  // namespace pf::web
