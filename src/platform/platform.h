// The game library: everything the game needs from the machine, behind integer
// handles. The game includes this header and nothing else of the platform.
//
// Conventions that hold for every operation below:
//  - Handles are int32; a failed load returns -1.
//  - Every operation given an invalid handle does nothing (queries answer
//    false / 0 / a zero-filled result).
//  - The world is left-handed, +Y up. Angles are radians unless named otherwise.
//  - One presented frame is 1/60 s of the platform clock; sleeps and the
//    1 ms polls of the waits advance the same clock.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/base/math.h"
#include "platform/core/base/random.h"

namespace pf {

// ---------------------------------------------------------------- keys
// Held-key codes (the classic PC scan-code numbering).
enum KeyCode : int {
  KEY_ESCAPE = 0x01, KEY_TAB = 0x0F, KEY_Q = 0x10, KEY_W = 0x11, KEY_Y = 0x15, KEY_P = 0x19,
  KEY_RETURN = 0x1C, KEY_A = 0x1E, KEY_S = 0x1F, KEY_D = 0x20, KEY_Z = 0x2C,
  KEY_X = 0x2D, KEY_SPACE = 0x39, KEY_UP = 0xC8, KEY_LEFT = 0xCB,
  KEY_RIGHT = 0xCD, KEY_DOWN = 0xD0,
  KEY_F2 = 0x3C, KEY_F11 = 0x57, KEY_F12 = 0x58,
};
constexpr int MOUSE_LEFT = 1;
constexpr int MOUSE_RIGHT = 2;

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;

// Red, green, blue on 0..255; `a` is the opacity of rectangles, circles and
// text drawn in it (255, the default, covers what lies behind).
struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};
inline constexpr Color rgb(int r, int g, int b) {
  return Color{uint8_t(r), uint8_t(g), uint8_t(b), 255};
}
inline constexpr Color rgba(int r, int g, int b, int a) {
  return Color{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}

// ---------------------------------------------------------------- window and frames
void setWindowCaption(const char* utf8);     // before start()
void setWindowedMode(bool windowed);         // before start()
int start();                                 // 0 on success, -1 when no display / no GL
void shutdown();                             // releases every handle
int pumpMessages();                          // 0 while the window lives, nonzero once closing
bool isClosing();                            // the close request seen by the last pump
void present();                              // show the back buffer; paced to 60 per second
enum class DrawTarget { Back, Front };
void setDrawTarget(DrawTarget target);       // Front: drawing shows at once, no present
void clearScreen();                          // the draw target to black
void sleepMs(int ms);                        // blocks; advances the clock by ms
int64_t clockMicros();                       // the platform clock since start()
// Desktop full screen, letterboxed. Before start() the choice is kept and
// wins over setWindowedMode; afterwards it switches at once. The SDL backend
// also switches on F11 and Alt+Enter by itself, so ask fullscreen() for
// the state.
void setFullscreen(bool on);
bool fullscreen();
// True once after the window lost the keyboard focus (seen by a pump).
bool takeFocusLoss();
int64_t presentCount();                      // frames presented since start()
// Play runs `factor` times faster than real time: of every `factor` frames
// one is drawn, shown and paced (the others' drawing to the back buffer is
// left out), and no sound is heard meanwhile. 1 is normal speed. The
// platform clock and the mixer are untouched: a frame is still 1/60 s.
void setFastForward(int factor);

// ---------------------------------------------------------------- input
bool keyHeld(int keyCode);                   // keyCode: KeyCode above
int mouseButtons();                          // MOUSE_LEFT | MOUSE_RIGHT bits
void mousePosition(int& x, int& y);          // screen pixels, 640 x 480
void setMousePosition(int x, int y);
void setCursorVisible(bool visible);         // hidden: relative mouse mode
bool anyInputHeld();                         // any key, mouse button or pad button
void refreshInput();                         // re-read input without pumping messages
// Both poll every 1 ms without pumping messages; they give up (false) when
// a close request arrives, so a closing window is never stuck in a wait.
bool waitForRelease();                       // until nothing is held
bool waitForPress();                         // until something is held
void waitForKey();                           // release, then press; pumps; ends when closing

// Key bindings: which physical key feeds which of the game's key codes.
// Physical keys use the same numbering as KeyCode. By default each key feeds
// its own code; keyHeld() answers for the game's codes after the mapping.
void remapKey(int physicalKey, int gameCode);  // gameCode 0: the key feeds nothing
void resetKeyMap();
int heldPhysicalKey();                       // the lowest physical key held, 0 if none
const char* keyName(int code);               // "W", "Space", "Left Shift"; "" if unnamed
int keyFromName(const char* name);           // case-insensitive; 0 if unknown

// Game controllers feed the same codes and buttons as the keyboard and
// mouse; what each control means depends on where the game is.
//  Menus: D-pad and left stick = arrows, A = Enter, B and Start = Escape,
//         Back = F2.
//  Play:  left stick = W/A/S/D, D-pad = arrows, right stick = mouse motion,
//         A or right trigger = left button, B or left trigger = right
//         button, X or a shoulder = Space, Y = Q, Start = P.
enum class PadLayout { Menus, Play };
void setPadLayout(PadLayout layout);

// ---------------------------------------------------------------- 2D drawing
void drawImage(int image, int x1, int y1, int x2, int y2);  // stretched over the rectangle
void drawRect(int x1, int y1, int x2, int y2, Color c);     // filled, x1<=x<x2, y1<=y<y2
void drawCircle(int x, int y, int radius, Color c);         // filled
void drawText(int x, int y, const char* utf8, Color c);     // top-left at (x, y)
void drawTextF(int x, int y, Color c, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
void setTextSize(int pixels);                               // 16 by default
int textSize();
int textWidth(const char* utf8);                            // at the current size

// ---------------------------------------------------------------- files
// Relative paths given to the loads below are read from this folder; while
// it is empty (the default) they are read from the working directory.
void setDataFolder(const char* path);

// ---------------------------------------------------------------- images
int loadImage(const char* path);             // .png / .jpg
bool imageSize(int image, int& w, int& h);

// ---------------------------------------------------------------- models
// Each load returns a new instance (own transform, collision and animation
// state); the parsed file is shared by path.
int loadModel(const char* path);             // .mqo / .pmd
int frameCount(int model);                   // objects of an .mqo; 1 for a .pmd
void setModelPosition(int model, Vec3 p);
void setModelScale(int model, Vec3 s);
void setModelRotation(int model, Vec3 xyzAngles);  // X, then Y, then Z
void setModelAxes(int model, Vec3 zAxis, Vec3 yAxis, float twistZ);
Vec3 modelPosition(int model);
void drawModel(int model);
Mat4 modelMatrix(int model);                 // local to world, row-vector convention

// ---------------------------------------------------------------- collision
constexpr int WHOLE_MODEL = -1;              // frame argument: every frame of the model
struct CollisionHit {
  int hit = 0;                               // nonzero on a hit
  Vec3 position;                             // world space
  int triangle = 0;                          // index within the tested frame(s)
  Vec3 normal;                               // unit face normal, world space
};
struct SphereHit {
  int triangle = 0;
  Vec3 normal;                               // unit face normal, world space
};
void setupCollision(int model, int frame, int divX, int divY, int divZ);  // divisions: a hint, unused
void refreshCollision(int model, int frame); // after the instance moved or animated
CollisionHit segmentTest(int model, int frame, Vec3 start, Vec3 end);  // nearest to start
std::vector<SphereHit> sphereTest(int model, int frame, Vec3 centre, float radius);  // ascending triangles

// ---------------------------------------------------------------- animation
int attachAnimation(int model, int index);   // <model>NNN.vmd beside a .pmd; -1 if none
void detachAnimation(int model, int attachment);
float animationTotalTime(int model, int attachment);   // in motion frames
void setAnimationTime(int model, int attachment, float time);

// ---------------------------------------------------------------- camera and light
void setCamera(Vec3 eye, Vec3 target);       // +Y up; 60 deg, 4:3, near 10, far 10000
void setPointLight(Vec3 position, float range, float atten0, float atten1, float atten2);
void setLightPosition(Vec3 position);

// ---------------------------------------------------------------- sound
enum class PlayMode { Once, Loop };
int loadSound(const char* path, int buffers = 3);      // .mp3
void setSoundVolume(int sound, int volume);            // 0..255; latched when a playback starts
void setSoundLoopStart(int sound, int ms);             // -1 clears it
void playSound(int sound, PlayMode mode, bool fromStart);  // fromStart=false resumes
void stopSound(int sound);
bool soundPlaying(int sound);
// Master volumes (the player's settings) scale every playback of their
// category live, on top of the handle's own volume. 100 % leaves the mix
// bit for bit as it was. While the window is minimised nothing plays: the
// playbacks hold their place.
enum class SoundCategory { Effects, Music };
void setSoundCategory(int sound, SoundCategory category);  // Effects by default
void setMasterVolume(SoundCategory category, int percent);  // clamped to 0..100
int masterVolume(SoundCategory category);

// ---------------------------------------------------------------- random
void seedRandom(uint32_t seed);
int randomInt(int n);                        // uniform 0..n inclusive

// ---------------------------------------------------------------- replays
// What a replay records and puts back: the input as the game reads it, the
// random source's exact position, and the placement of the models whose
// collision data the game's weapons test.
struct HeldInput {
  std::array<bool, 256> keys{};              // by game KeyCode, after the key map and the controller
  int mouseX = 320, mouseY = 240;
  int mouseButtons = 0;                      // MOUSE_LEFT | MOUSE_RIGHT
};
// What keyHeld, mouseButtons and mousePosition answer now: the keys are the
// game's codes, whatever physical key or controller feeds them.
HeldInput heldInput();
// They answer `input` instead, as it stands (no key map, no controller),
// until the next pump or refresh reads the devices.
void setHeldInput(const HeldInput& input);
using RandomState = Random::State;
const RandomState& randomState();            // until the next draw or restore
// False (nothing changed) for an impossible state, or one the generator
// cannot leave (Random::stuck).
bool setRandomState(const RandomState& state);

// Where a model instance stands and the transform its collision data of one
// frame was last prepared at (setupCollision or refreshCollision): together
// they decide what that frame's collision queries answer, now and after the
// next refresh.
struct ModelPlacement {
  Vec3 position, scale{1, 1, 1}, angles;
  bool useAxes = false;                      // placed by setModelAxes, else by setModelRotation
  Vec3 axisZ{0, 0, 1}, axisY{0, 1, 0};
  float twist = 0;
  bool collisionReady = false;               // prepared at least once
  Mat4 collisionAt;                          // the transform it was prepared at
};
bool operator==(const ModelPlacement& a, const ModelPlacement& b);  // bit for bit
// The transform the placement gives its model (what modelMatrix answers).
Mat4 placementTransform(const ModelPlacement& placement);
ModelPlacement modelPlacement(int model, int frame);
// Puts the instance and its collision data of `frame` where `placement`
// says; nothing for an invalid handle or frame.
void setModelPlacement(int model, int frame, const ModelPlacement& placement);

}  // namespace pf
