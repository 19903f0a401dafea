// Small flat drawings of the game's things for the pictures, built from the
// canvas shapes. (cx, cy) is the centre; `s` scales a drawing about 60 px wide.
#pragma once

#include <string>

#include "image/canvas.h"

namespace assetgen {

void drawTank(Canvas& c, float cx, float cy, float s);
void drawChaser(Canvas& c, float cx, float cy, float s, Rgb body);
void drawApple(Canvas& c, float cx, float cy, float s);
void drawOrange(Canvas& c, float cx, float cy, float s);
void drawMissileTank(Canvas& c, float cx, float cy, float s);
void drawBeetle(Canvas& c, float cx, float cy, float s, bool horned);
void drawCoin(Canvas& c, float cx, float cy, float s, Rgb metal);
void drawHeart(Canvas& c, float cx, float cy, float s, bool cross);
void drawBattery(Canvas& c, float cx, float cy, float s, bool full);
void drawTwinShots(Canvas& c, float cx, float cy, float s);
void drawWarning(Canvas& c, float cx, float cy, float s);
void drawBurst(Canvas& c, float cx, float cy, float r, Rgb inner, Rgb outer);
void drawTargetRing(Canvas& c, float cx, float cy, float s);
void drawNeedleMine(Canvas& c, float cx, float cy, float s, bool needlesOut);
void drawShot(Canvas& c, float x, float y, float s);
// A key cap with its label; width grows for longer labels.
void drawKey(Canvas& c, float x, float y, float w, const std::string& label, bool lit = false);
// A mouse seen from above; `button` 1 lights the left, 2 the right button.
void drawMouse(Canvas& c, float cx, float cy, float s, int button);

extern const Rgb kChaserGreen, kChaserBlue, kChaserRed;
extern const Rgb kBronze, kSilver, kGold;

}  // namespace assetgen
