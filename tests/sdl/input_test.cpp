// Input through real SDL events (injected with SDL_PushEvent): the key map,
// mouse buttons, mouse look in relative mode, the letterboxed pointer and
// close requests seen by waits.
#include "sdl_fixture.h"

namespace pf::test {
namespace {

using Input = SdlPlatform;

TEST_F(Input, KeysAreHeldFromPressToRelease) {
  struct Case {
    SDL_Scancode scancode;
    int code;
  };
  const Case cases[] = {{SDL_SCANCODE_ESCAPE, KEY_ESCAPE}, {SDL_SCANCODE_W, KEY_W},
                        {SDL_SCANCODE_SPACE, KEY_SPACE},   {SDL_SCANCODE_LEFT, KEY_LEFT},
                        {SDL_SCANCODE_KP_ENTER, KEY_RETURN}, {SDL_SCANCODE_DOWN, KEY_DOWN}};
  for (const Case& c : cases) {
    pushKey(c.scancode, true);
    pumpMessages();
    EXPECT_TRUE(keyHeld(c.code)) << SDL_GetScancodeName(c.scancode);
    EXPECT_TRUE(anyInputHeld());
    pushKey(c.scancode, false);
    pumpMessages();
    EXPECT_FALSE(keyHeld(c.code)) << SDL_GetScancodeName(c.scancode);
  }
  // Return and keypad Enter share a code: it stays held until both are up.
  pushKey(SDL_SCANCODE_RETURN, true);
  pushKey(SDL_SCANCODE_KP_ENTER, true);
  pushKey(SDL_SCANCODE_KP_ENTER, false);
  pumpMessages();
  EXPECT_TRUE(keyHeld(KEY_RETURN));
  pushKey(SDL_SCANCODE_RETURN, false);
  refreshInput();  // waits refresh without pumping: keys still arrive
  EXPECT_FALSE(keyHeld(KEY_RETURN));
  EXPECT_FALSE(anyInputHeld());
}

TEST_F(Input, MouseButtonsAreBits) {
  pushButton(SDL_BUTTON_LEFT, true);
  pumpMessages();
  EXPECT_EQ(mouseButtons(), MOUSE_LEFT);
  pushButton(SDL_BUTTON_RIGHT, true);
  pumpMessages();
  EXPECT_EQ(mouseButtons(), MOUSE_LEFT | MOUSE_RIGHT);
  pushButton(SDL_BUTTON_LEFT, false);
  pushButton(SDL_BUTTON_RIGHT, false);
  pumpMessages();
  EXPECT_EQ(mouseButtons(), 0);
}

TEST_F(Input, HiddenCursorReportsTheHomePointPlusRelativeMotion) {
  setCursorVisible(false);
  EXPECT_TRUE(backend->relativeMouse());
  setMousePosition(320, 240);
  pushMotion(0, 0, 15, -4);
  pushMotion(0, 0, 3, 1);
  pumpMessages();
  int x = 0, y = 0;
  mousePosition(x, y);
  EXPECT_EQ(x, 338);
  EXPECT_EQ(y, 237);
  // Moving the cursor home starts the count afresh, as the aim does every frame.
  setMousePosition(320, 240);
  pumpMessages();
  mousePosition(x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  pushMotion(0, 0, -7, 0);
  refreshInput();
  mousePosition(x, y);
  EXPECT_EQ(x, 313);
  setCursorVisible(true);
  EXPECT_FALSE(backend->relativeMouse());
}

TEST_F(Input, VisibleCursorIsMappedThroughTheLetterbox) {
  // Let the server's own pointer events (entering the new window) pass first.
  SDL_Delay(50);
  pumpMessages();
  pushMotion(100, 50, 0, 0);
  pumpMessages();
  int x = 0, y = 0;
  mousePosition(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  // Twice the size: window points map back to half.
  SDL_Window* window = SDL_GetWindowFromID(backend->windowId());
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 1280, 960);
  SDL_Delay(50);
  pumpMessages();
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w != 1280 || h != 960) GTEST_SKIP() << "the display refused the resize";
  pushMotion(200, 100, 0, 0);
  pumpMessages();
  mousePosition(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  // Moving the visible cursor moves the real pointer, through the same mapping.
  setMousePosition(320, 240);
  SDL_Delay(50);
  pumpMessages();
  mousePosition(x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  EXPECT_NEAR(wx, 641, 1);
  EXPECT_NEAR(wy, 481, 1);
}

TEST_F(Input, CloseRequestEndsWaitsAndIsReportedByTheNextPump) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(waitForPress());  // refreshes only: sees the request, leaves it queued
  EXPECT_NE(pumpMessages(), 0);
  EXPECT_TRUE(isClosing());
}

TEST_F(Input, WindowCloseCountsAsACloseRequest) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = backend->windowId();
  SDL_PushEvent(&close);
  EXPECT_NE(pumpMessages(), 0);
}

}  // namespace
}  // namespace pf::test
