#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/pad_reader.h"
#include "platform/web/frame_clock.h"
#include "platform/web/key_codes.h"
#include "platform/web/pad_reader.h"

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

// The browser's standard mapping and SDL's controller API name the same
// controls; both read into one state, so each must land on the same button.
TEST(WebPads, SdlControllerButtonsAreTheStandardOnes) {
  struct Control {
    PadButton standard;            // its index in the browser's standard mapping
    SDL_GameControllerButton sdl;  // the same control
  };
  const Control controls[] = {
      {PAD_A, SDL_CONTROLLER_BUTTON_A},         {PAD_B, SDL_CONTROLLER_BUTTON_B},
      {PAD_X, SDL_CONTROLLER_BUTTON_X},         {PAD_Y, SDL_CONTROLLER_BUTTON_Y},
      {PAD_LB, SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, {PAD_RB, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
      {PAD_BACK, SDL_CONTROLLER_BUTTON_BACK},   {PAD_START, SDL_CONTROLLER_BUTTON_START},
      {PAD_LS, SDL_CONTROLLER_BUTTON_LEFTSTICK}, {PAD_RS, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
      {PAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP},  {PAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
      {PAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {PAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
      {PAD_GUIDE, SDL_CONTROLLER_BUTTON_GUIDE},
  };
  // The standard's own order (w3c.github.io/gamepad, "Standard Gamepad").
  const int indexes[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  for (size_t i = 0; i < std::size(controls); ++i) {
    EXPECT_EQ(int(controls[i].standard), indexes[i]);
    EXPECT_EQ(sdl::padButtonOf(controls[i].sdl), controls[i].standard) << controls[i].sdl;
  }
  EXPECT_EQ(sdl::padButtonOf(SDL_CONTROLLER_BUTTON_MISC1), PAD_BUTTONS);
}

// The Gamepad API's arrays into the state: sticks, buttons, and the triggers
// from their values; a pad with fewer controls reads as released beyond
// them (the arrays here are exactly as long as the pad says).
TEST(WebPads, StandardGamepadArrays) {
  const double axes[4] = {-0.5, 0.25, 1.0, -1.0};
  int pressed[17] = {};
  double values[17] = {};
  pressed[PAD_X] = pressed[PAD_RIGHT] = pressed[PAD_GUIDE] = 1;
  values[PAD_LT] = 0.75;
  values[PAD_RT] = 0.2;
  const PadState full = standardPad(4, axes, 17, pressed, values);
  EXPECT_EQ(full.leftX, -0.5f);
  EXPECT_EQ(full.leftY, 0.25f);
  EXPECT_EQ(full.rightX, 1.0f);
  EXPECT_EQ(full.rightY, -1.0f);
  EXPECT_EQ(full.leftTrigger, 0.75f);
  EXPECT_EQ(full.rightTrigger, 0.2f);
  for (int b = 0; b < PAD_BUTTONS; ++b) EXPECT_EQ(full.buttons[b], b == PAD_X || b == PAD_RIGHT || b == PAD_GUIDE) << b;

  const std::vector<double> twoAxes = {0.9, -0.9};
  const std::vector<int> fourPressed = {1, 0, 0, 1};
  const std::vector<double> fourValues = {1, 0, 0, 1};
  const PadState small = standardPad(2, twoAxes.data(), 4, fourPressed.data(), fourValues.data());
  EXPECT_EQ(small.leftX, 0.9f);
  EXPECT_EQ(small.leftY, -0.9f);
  EXPECT_EQ(small.rightX, 0.0f);
  EXPECT_EQ(small.leftTrigger, 0.0f);
  EXPECT_EQ(small.rightTrigger, 0.0f);
  for (int b = 0; b < PAD_BUTTONS; ++b) EXPECT_EQ(small.buttons[b], b == PAD_A || b == PAD_Y) << b;
  // And what the two mean, through the one table.
  bool keys[256] = {};
  int buttons = 0;
  mapPad(small, PadLayout::Play, keys, buttons);
  EXPECT_TRUE(keys[KEY_D]);
  EXPECT_TRUE(keys[KEY_W]);
  EXPECT_TRUE(keys[KEY_Q]);
  EXPECT_EQ(buttons, MOUSE_LEFT);
}

}  // namespace
}  // namespace pf::web
