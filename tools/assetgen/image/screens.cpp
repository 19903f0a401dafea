// The title picture and the two end screens, in Japanese and in English. The
// end screens leave a light, empty field at (290, 192) where the game prints
// the score in grey.
#include <cmath>

#include "image/canvas.h"
#include "image/howto_pages.h"
#include "image/illustrations.h"

namespace assetgen {

// Paints a 640x480 title picture and returns its pixel bytes. The sky fills rows 0 to 300 and the
// table top fills rows 300 to 480; the grain lines and edge strip are drawn afterwards so they lie
// over the seam.
std::vector<uint8_t> titlePicture() {
  Canvas c(640, 480, rgb(0, 0, 0));
  c.verticalGradient(0, 0, 640, 300, rgb(120, 180, 235), rgb(200, 226, 245));
  c.verticalGradient(0, 300, 640, 480, rgb(214, 168, 112), rgb(170, 120, 70));
  for (int i = 0; i < 8; ++i) c.rect(float(i) * 80, 300, float(i) * 80 + 2, 480, rgb(190, 140, 88));
  c.rect(0, 296, 640, 304, rgb(150, 96, 52));
  // A scene on the table: the tank facing a crowd of enemies.
  drawOrange(c, 520, 330, 1.6f);
  drawApple(c, 440, 352, 1.5f);
  drawChaser(c, 575, 392, 1.5f, kChaserRed);
  drawChaser(c, 480, 410, 1.7f, kChaserGreen);
  drawChaser(c, 380, 402, 1.3f, kChaserBlue);
  drawBeetle(c, 600, 452, 1.2f, true);
  drawTank(c, 150, 410, 3.0f);
  // Three shots stepping 28 right and 2 up: (300, 371), (328, 369), (356, 367), a line running
  // from the tank toward the enemies.
  for (int i = 0; i < 3; ++i) drawShot(c, 300 + 28 * float(i), 371 - 2 * float(i), 1.3f);
  c.outlinedText(112, 70, "Dorvane", 104, rgb(255, 214, 70), rgb(120, 60, 20));
  c.outlinedText(156, 196, "テーブルの上の大決戦", 30, rgb(255, 255, 255), rgb(60, 80, 120));
  // The translucent dark backing (alpha 0.55) is drawn before the loading text so that the text
  // sits on top of it.
  c.roundRect(216, 244, 424, 272, 14, rgb(40, 40, 50), 0.55f);
  c.textCentred(320, 250, "読み込み中…  Loading…", 15, rgb(255, 255, 255));
  return c.pixels();
}

// Returns the Canvas itself, not its pixels. cleared selects the sunburst screen, otherwise the
// night-sky screen; both then share the score field and footer below.
Canvas endPicture(bool cleared, Lang lang) {
  Canvas c(640, 480, rgb(0, 0, 0));
  if (cleared) {
    c.verticalGradient(0, 0, 640, 480, rgb(255, 226, 120), rgb(255, 160, 70));
    for (int i = 0; i < 16; ++i) {
      // 16 rays spaced 2*pi/16 apart. Each is 700 long from (320, 300), more than the farthest
      // corner's distance (about 439 to (0, 0)), so every ray runs off the canvas.
      float a = 6.2831853f * float(i) / 16.0f;
      c.line(320, 300, 320 + 700 * std::cos(a), 300 + 700 * std::sin(a), 30, rgb(255, 240, 180), 0.35f);
    }
    c.outlinedText(130, 40, "GAME CLEAR!", 64, rgb(255, 255, 255), rgb(200, 90, 20));
    // English shows a single headline; Japanese puts its headline at 120 and adds a smaller
    // English line at 150.
    if (lang == Lang::English) {
      c.textCentred(320, 124, "You survived all five minutes!", 22, rgb(120, 50, 10), true);
    } else {
      c.textCentred(320, 120, "ゲームクリア！ 5分間生きのびた！", 22, rgb(120, 50, 10), true);
      c.textCentred(320, 150, "You survived five minutes!", 15, rgb(140, 70, 20));
    }
    drawTank(c, 320, 330, 2.4f);
    for (int i = 0; i < 5; ++i) drawCoin(c, 150 + 85 * float(i), 400 + 12 * float(i % 2), 1.1f, kGold);
  } else {
    c.verticalGradient(0, 0, 640, 480, rgb(40, 44, 80), rgb(16, 16, 30));
    for (int i = 0; i < 40; ++i) {
      // Scattered stars: stepping x by 137.5 and y by 71.3 and wrapping with fmod keeps them
      // within 640 by 170, e.g. i = 5 gives x = 687.5 mod 640 = 47.5 and y = 356.5 mod 170 = 16.5.
      float x = std::fmod(float(i) * 137.5f, 640.0f), y = std::fmod(float(i) * 71.3f, 170.0f);
      c.circle(x, y, 1.2f, rgb(230, 230, 255), 0.7f);
    }
    c.circle(540, 80, 34, rgb(250, 245, 220));
    // A sky-coloured disc, offset up and right over the moon, leaves a crescent.
    c.circle(556, 70, 30, rgb(40, 44, 80));
    c.outlinedText(148, 40, "GAME OVER", 64, rgb(220, 220, 240), rgb(30, 30, 60));
    if (lang == Lang::English) {
      c.textCentred(320, 124, "Your tank was destroyed.", 22, rgb(230, 230, 250), true);
    } else {
      c.textCentred(320, 120, "ゲームオーバー　戦車はこわれてしまった…", 22, rgb(230, 230, 250), true);
      c.textCentred(320, 150, "Your tank was destroyed.", 15, rgb(180, 180, 210));
    }
    drawTank(c, 320, 340, 2.4f);
    // Four puffs, growing in radius from 8 to 20 as they rise 22 pixels each above the tank.
    for (int i = 0; i < 4; ++i) c.circle(300 + 14 * float(i), 290 - 22 * float(i), 8 + 4 * float(i), rgb(120, 120, 130), 0.5f);
  }
  // The score field: the game prints the score at (290, 192).
  c.roundRect(160, 178, 480, 224, 10, rgb(60, 40, 30), 0.35f);
  // The light inner field spans x 280 to 470 and y 184 to 218, so it contains the print point
  // (290, 192); the wider dark band behind it also frames the label on the left.
  c.roundRect(280, 184, 470, 218, 6, rgb(252, 250, 244));
  if (lang == Lang::English) {
    c.text(184, 192, "SCORE", 18, rgb(255, 255, 255), true);
  } else {
    // The Japanese label sits higher, at 182, to leave room for the small English label at 204;
    // the English-only label takes row 192, the score's row.
    c.text(184, 182, "スコア", 18, rgb(255, 255, 255), true);
    c.text(190, 204, "SCORE", 11, rgb(255, 255, 255));
  }
  c.roundRect(130, 440, 510, 468, 14, rgb(0, 0, 0), 0.3f);
  c.textCentred(320, 446,
                pick(lang, "Enter か ESC でタイトルへ　Press Enter or Esc", "Press Enter or Esc for the title screen"),
                15, rgb(255, 255, 255));
  return c;
}

}  // namespace assetgen
