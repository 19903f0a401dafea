// The player's comforts on the real backend: full screen by F11 and
// Alt+Enter, focus loss and minimising, F12 screenshots, and game
// controllers (SDL's virtual joystick) in both of their layouts.
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/audio/sound_store.h"
#include "platform/core/base/context.h"
#include "platform/core/input/pad_meaning.h"
#include "sdl_fixture.h"

namespace pf::test {
namespace {

namespace fs = std::filesystem;

using Comforts = SdlPlatform;

// Builds a window event addressed to the backend's own window id, so it is handled as if the
// window system had sent it; SDL_PushEvent only queues it, so it takes effect at the next
// pumpMessages.
void pushWindowEvent(SdlBackend* backend, SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = backend->windowId();
  e.window.event = Uint8(id);
  SDL_PushEvent(&e);
}

// Pumps for a while: window managers and display servers answer late.
void settle(int ms = 300) {
  // Runs ms/10 rounds of one pump and a 10 ms delay: the default 300 gives 30 rounds, 20 gives 2,
  // and anything under 10 gives none.
  for (int i = 0; i < ms / 10; ++i) {
    pumpMessages();
    SDL_Delay(10);
  }
}

TEST_F(Comforts, F11AndAltEnterSwitchFullScreenAndNeverReachTheGame) {
  SDL_Rect desktop{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0);
  int w = 0, h = 0;
  EXPECT_FALSE(fullscreen());

  // After one pump the game must see neither F11 nor any other input. The full-screen state is
  // checked only after the release and a settle, since the switch lands late.
  pushKey(SDL_SCANCODE_F11, true);
  pumpMessages();
  EXPECT_FALSE(keyHeld(KEY_F11));
  EXPECT_FALSE(anyInputHeld());
  pushKey(SDL_SCANCODE_F11, false);
  settle();
  EXPECT_TRUE(fullscreen());
  // In full screen the GL drawable covers all of display 0, whose bounds were read at the start.
  SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
  EXPECT_EQ(w, desktop.w);
  EXPECT_EQ(h, desktop.h);
  // Letterboxed as in a window: the picture fills the middle.
  drawRect(0, 0, SCREEN_W, SCREEN_H, rgb(255, 0, 0));
  present();

  // Alt+Enter: back to the window, and no Enter for the menus.
  pushKey(SDL_SCANCODE_LALT, true);
  // Enter's press is built by hand so its keysym carries KMOD_LALT, as a real Alt+Enter would; the
  // releases follow only after the check that Enter was never held.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = backend->windowId();
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = SDL_SCANCODE_RETURN;
  e.key.keysym.mod = KMOD_LALT;
  SDL_PushEvent(&e);
  pumpMessages();
  EXPECT_FALSE(keyHeld(KEY_RETURN));
  pushKey(SDL_SCANCODE_RETURN, false);
  pushKey(SDL_SCANCODE_LALT, false);
  settle();
  EXPECT_FALSE(fullscreen());
  SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
  // Back in the window, the drawable is exactly the game's SCREEN_W by SCREEN_H again.
  EXPECT_EQ(w, SCREEN_W);
  EXPECT_EQ(h, SCREEN_H);
  // Plain Enter still is Enter.
  pushKey(SDL_SCANCODE_RETURN, true);
  pumpMessages();
  EXPECT_TRUE(keyHeld(KEY_RETURN));
  pushKey(SDL_SCANCODE_RETURN, false);
  pumpMessages();
}

TEST_F(Comforts, FullScreenChosenBeforeStartOpensFullScreen) {
  // The fixture has already started the platform; shutting down first lets the full-screen choice
  // be made while nothing runs, so start() must honour it when it opens the window.
  shutdown();
  setFullscreen(true);
  ASSERT_EQ(start(), 0);
  settle();
  EXPECT_TRUE(fullscreen());
  // SDL's own window flags are checked as well, not just the platform's report, and the desktop
  // kind of full screen is the one expected.
  EXPECT_TRUE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Switching off while running takes effect only after a settle.
  setFullscreen(false);
  settle();
  EXPECT_FALSE(fullscreen());
}

TEST_F(Comforts, FocusLossIsReportedOnceAndMinimisingHoldsTheSound) {
  // takeFocusLoss reads and clears: it is true once after a FOCUS_LOST event, then false until the
  // next one.
  EXPECT_FALSE(takeFocusLoss());
  pushWindowEvent(backend, SDL_WINDOWEVENT_FOCUS_LOST);
  pumpMessages();
  EXPECT_TRUE(takeFocusLoss());
  EXPECT_FALSE(takeFocusLoss());

  auto pcm = std::make_shared<PcmBuffer>();
  // 4410 interleaved stereo frames, two floats each (8820 floats), last 100 ms at 44100 Hz.
  pcm->samples.assign(size_t(4410) * 2, 0.1f);  // 100 ms
  const int s = createSoundFromPcm(pcm, "tenth");
  playSound(s, PlayMode::Once, true);
  pushWindowEvent(backend, SDL_WINDOWEVENT_MINIMIZED);
  pumpMessages();
  // Three times the sound's length passes while minimised, yet it still plays, so minimising holds
  // playback rather than letting it run out.
  sleepMs(300);
  EXPECT_TRUE(soundPlaying(s));
  pushWindowEvent(backend, SDL_WINDOWEVENT_RESTORED);
  pumpMessages();
  // After restoring, 150 ms is more than the 100 ms the sound holds, so it must have finished.
  sleepMs(150);
  EXPECT_FALSE(soundPlaying(s));
}

// Points XDG_PICTURES_DIR at a scratch folder so the screenshot's destination is known; TearDown
// removes the variable before the base teardown.
class Screenshots : public SdlPlatform {
 protected:
  void SetUp() override {
    SdlPlatform::SetUp();
    if (IsSkipped()) return;
    pictures = scratchDir() / "pictures";
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_PICTURES_DIR");
    SdlPlatform::TearDown();
  }
  // Presses F12 and returns the file named on stderr.
  std::string shoot() {
    // Captures stderr around a whole F12 press and release. The text must start with the prefix;
    // the return value drops the prefix and the last character (the newline ending the message),
    // or is empty when the text is no longer than the prefix.
    testing::internal::CaptureStderr();
    pushKey(SDL_SCANCODE_F12, true);
    pumpMessages();
    pushKey(SDL_SCANCODE_F12, false);
    pumpMessages();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string prefix = "dorvane: screenshot saved to ";
    EXPECT_EQ(err.rfind(prefix, 0), 0u) << err;
    return err.size() > prefix.size() ? err.substr(prefix.size(), err.size() - prefix.size() - 1) : "";
  }
  fs::path pictures;
};

TEST_F(Screenshots, F12WritesTheScreenAsAPngInThePicturesFolder) {
  clearScreen();
  drawRect(100, 100, 300, 200, rgb(255, 0, 0));
  present();
  const std::string first = shoot();
  // Shots go to a dorvane folder under the pictures folder, with names starting "dorvane-" and
  // ending ".png"; F12 itself is never seen as held.
  EXPECT_EQ(fs::path(first).parent_path(), pictures / "dorvane");
  EXPECT_EQ(fs::path(first).filename().string().rfind("dorvane-", 0), 0u);
  EXPECT_EQ(fs::path(first).extension(), ".png");
  EXPECT_FALSE(keyHeld(KEY_F12));

  // What shows over the last frame (a pause menu, an end screen) is in the shot too.
  setDrawTarget(DrawTarget::Front);
  // Drawn on the front buffer with no present after it, so only a shot that reads what is
  // currently shown holds this rectangle.
  drawRect(400, 300, 500, 400, rgb(0, 0, 255));
  const std::string second = shoot();
  setDrawTarget(DrawTarget::Back);
  // A second shot gets a new file name rather than overwriting the first.
  EXPECT_NE(first, second);

  struct Expect {
    std::string file;
    int x, y;
    Rgb colour;
  };
  // Point (150,150) is in the red rectangle in both shots; (450,350) is the cleared black in the
  // first and the blue rectangle in the second.
  for (const Expect& e : {Expect{first, 150, 150, {255, 0, 0}}, Expect{first, 450, 350, {0, 0, 0}},
                          Expect{second, 150, 150, {255, 0, 0}}, Expect{second, 450, 350, {0, 0, 255}}}) {
    SDL_Surface* loaded = IMG_Load(e.file.c_str());
    ASSERT_NE(loaded, nullptr) << e.file << ": " << IMG_GetError();
    // Converting to RGBA32 gives four bytes per pixel in R, G, B, A order whatever format the PNG
    // was loaded in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, SCREEN_W);
    EXPECT_EQ(s->h, SCREEN_H);
    // The row starts at y times the pitch and the pixel at x times 4: (150,150) sits at 150*pitch
    // + 600.
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + e.y * s->pitch + e.x * 4;
    EXPECT_EQ((Rgb{p[0], p[1], p[2]}).r, e.colour.r) << e.file;
    EXPECT_EQ(p[1], e.colour.g) << e.file;
    EXPECT_EQ(p[2], e.colour.b) << e.file;
    SDL_FreeSurface(s);
  }
}

// ---------------------------------------------------------------- game controllers

TEST(PadMap, EachControlMeansWhatItsLayoutSays) {
  struct Case {
    const char* what;
    PadLayout layout;
    void (*set)(PadState&);
    std::vector<int> keys;
    int buttons;
  };
  // Each case sets one control on a fresh PadState. The stick at 0.2 maps to nothing, while 0.8 on
  // both axes gives both D and S. Triggers mean what A and B mean in play, a trigger means nothing
  // in menus, and Back acts only in menus.
  const Case cases[] = {
      {"stick up", PadLayout::Play, [](PadState& p) { p.leftY = -1; }, {KEY_W}, 0},
      {"stick down-right", PadLayout::Play, [](PadState& p) { p.leftX = 0.8f; p.leftY = 0.8f; }, {KEY_D, KEY_S}, 0},
      {"stick barely moved", PadLayout::Play, [](PadState& p) { p.leftX = 0.2f; }, {}, 0},
      {"A", PadLayout::Play, [](PadState& p) { p.buttons[PAD_A] = true; }, {}, MOUSE_LEFT},
      {"right trigger", PadLayout::Play, [](PadState& p) { p.rightTrigger = 1; }, {}, MOUSE_LEFT},
      {"B", PadLayout::Play, [](PadState& p) { p.buttons[PAD_B] = true; }, {}, MOUSE_RIGHT},
      {"left trigger", PadLayout::Play, [](PadState& p) { p.leftTrigger = 0.9f; }, {}, MOUSE_RIGHT},
      {"X", PadLayout::Play, [](PadState& p) { p.buttons[PAD_X] = true; }, {KEY_SPACE}, 0},
      {"left shoulder", PadLayout::Play, [](PadState& p) { p.buttons[PAD_LB] = true; }, {KEY_SPACE}, 0},
      {"right shoulder", PadLayout::Play, [](PadState& p) { p.buttons[PAD_RB] = true; }, {KEY_SPACE}, 0},
      {"Y", PadLayout::Play, [](PadState& p) { p.buttons[PAD_Y] = true; }, {KEY_Q}, 0},
      {"Start", PadLayout::Play, [](PadState& p) { p.buttons[PAD_START] = true; }, {KEY_P}, 0},
      {"D-pad", PadLayout::Play, [](PadState& p) { p.buttons[PAD_LEFT] = true; }, {KEY_LEFT}, 0},
      {"menu stick", PadLayout::Menus, [](PadState& p) { p.leftY = 1; }, {KEY_DOWN}, 0},
      {"menu D-pad", PadLayout::Menus, [](PadState& p) { p.buttons[PAD_UP] = true; }, {KEY_UP}, 0},
      {"menu A", PadLayout::Menus, [](PadState& p) { p.buttons[PAD_A] = true; }, {KEY_RETURN}, 0},
      {"menu B", PadLayout::Menus, [](PadState& p) { p.buttons[PAD_B] = true; }, {KEY_ESCAPE}, 0},
      {"menu Start", PadLayout::Menus, [](PadState& p) { p.buttons[PAD_START] = true; }, {KEY_ESCAPE}, 0},
      {"menu trigger", PadLayout::Menus, [](PadState& p) { p.rightTrigger = 1; }, {}, 0},
      {"menu Back", PadLayout::Menus, [](PadState& p) { p.buttons[PAD_BACK] = true; }, {KEY_F2}, 0},
      {"Back in play", PadLayout::Play, [](PadState& p) { p.buttons[PAD_BACK] = true; }, {}, 0},
  };
  for (const Case& c : cases) {
    PadState pad;
    c.set(pad);
    // keys is indexed by key code; held collects them in ascending order, which is why the
    // expected list is sorted before comparing.
    bool keys[256] = {};
    int buttons = 0;
    mapPad(pad, c.layout, keys, buttons);
    std::vector<int> held;
    for (int k = 0; k < 256; ++k)
      if (keys[k]) held.push_back(k);
    std::vector<int> expected = c.keys;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(held, expected) << c.what;
    EXPECT_EQ(buttons, c.buttons) << c.what;
  }
  // 0.1 tilt gives no speed, full tilt gives AIM_FULL_SPEED with its sign, and half tilt gives
  // less than half speed, so the response curve is not linear.
  EXPECT_EQ(padAimSpeed(0.1f), 0.0f);
  EXPECT_EQ(padAimSpeed(1.0f), AIM_FULL_SPEED);
  EXPECT_EQ(padAimSpeed(-1.0f), -AIM_FULL_SPEED);
  EXPECT_LT(padAimSpeed(0.5f), AIM_FULL_SPEED / 2);  // fine aim near the centre
}

// A controller made by SDL itself (SDL_JoystickAttachVirtual), plugged in
// while the game runs.
class VirtualPad : public SdlPlatform {
 protected:
  void SetUp() override {
    SdlPlatform::SetUp();
    if (IsSkipped()) return;
    // A virtual game controller with every controller axis and button and no hats; the call
    // returns a device index, which SDL_JoystickOpen needs.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    // Triggers rest at the bottom of their range.
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    // Waits up to 50 rounds of 20 ms, about one second, for the backend to notice the hot-plug and
    // open the controller.
    for (int i = 0; i < 50 && backend->controllerCount() == 0; ++i) settle(20);
    ASSERT_EQ(backend->controllerCount(), 1u) << "the hot-plugged controller was not opened";
  }
  void TearDown() override {
    if (stick) {
      // The instance id is read before closing the handle. Detaching takes a device index, so the
      // list of devices is searched for that id; stick is null here when detach() already ran.
      const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
      SDL_JoystickClose(stick);
      for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    SdlPlatform::TearDown();
  }
  // Both helpers only set the virtual device's state; the backend sees it on later pumps, hence
  // the settles after them.
  void axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(stick, a, v); }
  void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0); }
  void detach() {
    const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
    SDL_JoystickClose(stick);
    // Clearing stick keeps TearDown from closing and detaching the same device again.
    stick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  SDL_Joystick* stick = nullptr;
};

TEST_F(VirtualPad, DrivesFiresAndPausesInPlayAndWorksTheMenus) {
  setPadLayout(PadLayout::Play);
  // Full up on the left stick gives W, X gives Space, and the right trigger at full gives the left
  // mouse button.
  axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  button(SDL_CONTROLLER_BUTTON_X, true);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  settle(50);
  EXPECT_TRUE(keyHeld(KEY_W));
  EXPECT_TRUE(keyHeld(KEY_SPACE));
  EXPECT_EQ(mouseButtons(), MOUSE_LEFT);
  axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  button(SDL_CONTROLLER_BUTTON_X, false);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  // Everything from the first step is let go while Start goes down, so afterwards only P is held,
  // and Escape is not.
  button(SDL_CONTROLLER_BUTTON_START, true);
  settle(50);
  EXPECT_FALSE(keyHeld(KEY_W));
  EXPECT_EQ(mouseButtons(), 0);
  EXPECT_TRUE(keyHeld(KEY_P));
  EXPECT_FALSE(keyHeld(KEY_ESCAPE));

  // The same Start in a menu leaves it; A is Enter there and fires nothing.
  setPadLayout(PadLayout::Menus);
  // Start is still held from play; in the menus layout it now reads as Escape, and A as Enter with
  // no mouse button.
  button(SDL_CONTROLLER_BUTTON_A, true);
  settle(50);
  EXPECT_TRUE(keyHeld(KEY_ESCAPE));
  EXPECT_TRUE(keyHeld(KEY_RETURN));
  EXPECT_FALSE(keyHeld(KEY_P));
  EXPECT_EQ(mouseButtons(), 0);
  button(SDL_CONTROLLER_BUTTON_A, false);
  button(SDL_CONTROLLER_BUTTON_START, false);
  settle(50);
  EXPECT_FALSE(anyInputHeld());

  // Unplugged: nothing stays held.
  button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  settle(50);
  EXPECT_TRUE(keyHeld(KEY_DOWN));
  // Unplugging while the D-pad is down must release its key, not leave it held.
  detach();
  settle(100);
  EXPECT_EQ(backend->controllerCount(), 0u);
  EXPECT_FALSE(keyHeld(KEY_DOWN));
  EXPECT_FALSE(anyInputHeld());
}

// The right stick turns the aim at a rate in real time: about 900 pixels
// (180 degrees at the default sensitivity) per second at full tilt.
TEST_F(VirtualPad, TheRightStickAimsAsTheMouseDoesInPlayOnly) {
  // The stick is pushed with no layout set here, so the default one is in force; the x position
  // must not move.
  setCursorVisible(false);
  setMousePosition(320, 240);
  axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  settle(300);  // menus: the stick does not move the mouse
  int x = 0, y = 0;
  mousePosition(x, y);
  EXPECT_EQ(x, 320);

  setPadLayout(PadLayout::Play);
  // The short settle lets the layout switch take hold before the position is reset and the timing
  // begins.
  settle(20);
  setMousePosition(320, 240);
  const auto t0 = std::chrono::steady_clock::now();
  settle(500);
  // Real elapsed time is measured, since settle's delays can overrun; with 0.5 s the expected move
  // is half of AIM_FULL_SPEED, within 15 % of a full second's worth.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  mousePosition(x, y);
  EXPECT_NEAR(x - 320, AIM_FULL_SPEED * seconds, AIM_FULL_SPEED * 0.15);
  EXPECT_EQ(y, 240);
  axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  // Full up on the right stick for 200 ms must raise the cursor by more than 100 pixels, with x
  // left unchanged.
  axis(SDL_CONTROLLER_AXIS_RIGHTY, -32767);
  setMousePosition(320, 240);
  settle(200);
  mousePosition(x, y);
  EXPECT_EQ(x, 320);
  EXPECT_LT(y, 240 - 100);
}

}  // namespace
}  // namespace pf::test
