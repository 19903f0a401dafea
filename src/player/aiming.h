// Mouse aim, the two camera views and the view key.
#pragma once

#include "player/player.h"

namespace dv {

// Where the mouse rests between frames: the centre of the 640 x 480 window.
constexpr int MOUSE_HOME_X = 320;
constexpr int MOUSE_HOME_Y = 240;

// Turns yaw and pitch by the mouse motion since the last frame, rebuilds
// aimDir, points the turret along it and puts the cursor back home.
void updateAim(Player& player);

// Places the camera: behind and above the tank (viewMode 1) or at its centre
// looking along the full aim (viewMode -1).
void updateCamera(Player& player);

// Q swaps the views once per press.
void updateViewKey(Player& player);

// The view key's latch: set while Q is held after a toggle. It lives for the
// whole run (a game reset leaves it); tests clear it between cases.
bool viewLatchSet();
void resetViewLatch();
void setViewLatch(bool set);  // a replay puts back the latch its game started with

}  // namespace dv
