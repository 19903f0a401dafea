// The ten how-to-play pages, in Japanese (with a short English line under
// each point) and in English. Every rule stated here is the game's actual
// rule; both languages state the same ones, laid out alike.
#include "image/howto_pages.h"

#include "image/font.h"
#include "image/illustrations.h"
#include "image/page_layout.h"

namespace assetgen {
namespace {

// kLabel is the darker ink for captions next to illustrations. kSoft is the lighter grey for the
// small English glosses under Japanese lines and for minor captions.
const Rgb kLabel = rgb(70, 60, 60);
const Rgb kSoft = rgb(120, 112, 110);

// A light panel for the illustrations at the bottom of a page.
void panel(Canvas& c, float y0, float y1) {
  // The cream fill goes down opaque first, then the same shape in tan at 25% on top, which tints
  // the whole panel rather than drawing a border. In the reverse order the opaque cream would hide
  // the tan.
  c.roundRect(24, y0, 616, y1, 10, rgb(255, 252, 244));
  c.roundRect(24, y0, 616, y1, 10, rgb(214, 200, 170), 0.25f);
}

// Page 1. Each item gets three texts: the Japanese point, a short English line, and a fuller
// English sentence for the English page.
Canvas goal(Lang lang) {
  HowToPage p(lang, 1, "目的と制限時間", "Goal and time limit");
  p.item("おもちゃの戦車で、テーブルの上を5分間生きのびよう！", "Drive a toy tank and survive five minutes on the table top.",
         "Survive five minutes on the table top in your toy tank!");
  p.item("画面上の時計が 5:00 から 0:00 まで減っていきます。", "The clock at the top counts down from 5:00 to 0:00.",
         "The clock at the top counts down from 5:00 to 0:00.");
  p.item("0:00 まで耐えればゲームクリア。", "Hold out until 0:00 to clear the game.",
         "Hold out until it reads 0:00 and you clear the game.");
  p.item("耐久力(赤いバー)が 0 になるとゲームオーバー。", "When your hit points (red bar) run out, the game is over.",
         "If your hit points (the red bar) run out, the game is over.");
  p.item("敵を倒すとスコアが入り、アイテムを落とすこともあります。", "Destroy enemies for points; they may drop items.",
         "Destroy enemies to score points. Some of them drop items.");
  p.item("時間がたつほど敵は増え、新しい敵も現れます。", "Enemies grow in number and new kinds join as time runs.",
         "As time goes on, more enemies come and new kinds appear.");
  // canvas() returns a reference into p, but the function returns Canvas by value, so the picture
  // is copied out before p goes out of scope.
  Canvas& c = p.canvas();
  // Illustration strip from 340 to 438: the tank, the 5:00 clock, an arrow, the 0:00 clock and the
  // CLEAR! banner, left to right.
  panel(c, 340, 438);
  drawTank(c, 110, 392, 1.3f);
  c.roundRect(200, 364, 300, 410, 8, rgb(60, 60, 70));
  c.textCentred(250, 372, "5:00", 28, rgb(255, 255, 255), true);
  // The arrow is a 4-px shaft ending at x=360 plus a triangular head from 360 to 374, both in one
  // colour so they read as a single shape.
  c.line(310, 387, 360, 387, 4, rgb(200, 180, 150));
  c.polygon({{360, 379}, {374, 387}, {360, 395}}, rgb(200, 180, 150));
  c.roundRect(384, 364, 484, 410, 8, rgb(60, 60, 70));
  // The end clock uses yellow digits to set it apart from the white start clock.
  c.textCentred(434, 372, "0:00", 28, rgb(255, 220, 90), true);
  c.outlinedText(498, 372, "CLEAR!", 26, rgb(255, 210, 60), rgb(150, 80, 10));
  return c;
}

Canvas moving(Lang lang) {
  HowToPage p(lang, 2, "移動と照準", "Moving and aiming");
  p.item("マウスを左右に動かすと、戦車の向き(照準)が回ります。", "Move the mouse to turn your aim.",
         "Move the mouse left or right to turn the tank and its aim.");
  p.item("矢印キーか W A S D で走ります。", "Drive with the arrow keys or W A S D.",
         "Drive with the arrow keys or W A S D.");
  p.item("前進は照準の方向へ。左右のキーは横へ動きます。", "Forward follows the aim; left and right move sideways.",
         "Forward takes you where you aim; left and right go sideways.");
  p.item("逆向きのキーを押すと、ブレーキをかけてから向きを変えます。", "Pressing the opposite way brakes first, then turns about.",
         "Press the opposite way and the tank brakes, then turns round.");
  p.item("キーを離すと、少し滑ってから止まります。", "Let go of the keys and the tank coasts to a stop.",
         "Let go of the keys and the tank slides a little, then stops.");
  p.item("マウス感度はタイトル画面のオプションで変えられます。", "Mouse sensitivity is set in the title screen's Options.",
         "Set the mouse sensitivity under Options on the title screen.");
  Canvas& c = p.canvas();
  panel(c, 340, 438);
  // WASD cluster: 34-px keys on a 38-px pitch (left to right) and 36 px vertically, with W above S
  // and A and D one pitch either side of S.
  drawKey(c, 90, 352, 34, "W");
  drawKey(c, 52, 388, 34, "A");
  drawKey(c, 90, 388, 34, "S");
  drawKey(c, 128, 388, 34, "D");
  c.text(180, 380, "/", 22, kLabel);
  // The arrow keys repeat the WASD layout shifted 152 px to the right.
  drawKey(c, 242, 352, 34, "↑");
  drawKey(c, 204, 388, 34, "←");
  drawKey(c, 242, 388, 34, "↓");
  drawKey(c, 280, 388, 34, "→");
  c.text(330, 378, pick(lang, "移動", "Move"), 18, kLabel, true);
  drawMouse(c, 440, 389, 1.4f, 0);
  // Double-headed arrow across the mouse: the shaft runs from 400 to 470, with heads pointing
  // outward to tips at 392 and 488, showing sideways motion.
  c.line(400, 389, 470, 389, 3, rgb(230, 120, 40));
  c.polygon({{392, 389}, {404, 381}, {404, 397}}, rgb(230, 120, 40));
  c.polygon({{488, 389}, {476, 381}, {476, 397}}, rgb(230, 120, 40));
  // The two labels differ in size and position, so each language is placed by hand instead of
  // passing one position through pick.
  if (lang == Lang::English)
    c.text(496, 380, "Turn and aim", 16, kLabel, true);
  else
    c.text(504, 378, "向き・照準", 18, kLabel, true);
  return c;
}

// Page 3, with the mouse and the Z key drawn as alternatives separated by a slash.
Canvas shooting(Lang lang) {
  HowToPage p(lang, 3, "射撃", "Shooting");
  p.item("左クリックか Z キーを押している間、弾を連射します。", "Hold the left button or Z to fire a stream of shots.",
         "Hold the left mouse button or Z to fire a stream of shots.");
  p.item("弾は照準の方向へまっすぐ飛び、壁や物に当たると消えます。", "Shots fly straight along the aim and stop at walls.",
         "Shots fly where you aim and stop when they hit something.");
  p.item("弾が1発当たるごとに、敵の耐久力が1減ります。", "Each hit takes one point from an enemy.",
         "Each hit takes 1 point off the enemy's hit points.");
  p.item("敵を倒すと、その敵の点数がスコアに入ります。", "Destroying an enemy adds its points to your score.",
         "Destroy an enemy and its points are added to your score.");
  p.item("撃たれた敵はあなたに気付き、近くの仲間にも知らせます。", "A hit enemy notices you and alerts the ones nearby.",
         "An enemy you hit notices you and alerts the others nearby.");
  p.item("連射アイテムを取ると、弾がもっと速く出ます。", "The rapid-fire item makes the gun fire much faster.",
         "Pick up the rapid-fire item and your gun fires much faster.");
  Canvas& c = p.canvas();
  panel(c, 340, 438);
  drawMouse(c, 70, 389, 1.3f, 1);
  c.text(100, 378, "/", 22, kLabel);
  drawKey(c, 120, 374, 34, "Z");
  drawTank(c, 250, 396, 1.2f);
  // Four shots 50 px apart from x=330 run from the tank toward the chaser. The burst at 540
  // overlaps the chaser to show a hit.
  for (int i = 0; i < 4; ++i) drawShot(c, 330 + 50 * float(i), 379, 1.2f);
  drawChaser(c, 560, 389, 1.2f, kChaserGreen);
  drawBurst(c, 540, 378, 12, rgb(255, 250, 200), rgb(255, 170, 40));
  return c;
}

// Page 4. Its gauge illustration reuses the HUD's layout and colours.
Canvas bombs(Lang lang) {
  HowToPage p(lang, 4, "ボムとチャージゲージ", "Bombs and the charge gauge");
  p.item("右クリックか X キーでボムを投げます。1個にチャージ100を使います。", "Right button or X throws a bomb; each costs 100 charge.",
         "Right-click or press X to throw a bomb: it costs 100 charge.");
  p.item("チャージは自然にたまり、最大300(ボム3個分)までためられます。", "The charge refills by itself, up to 300: three bombs.",
         "The charge refills by itself, up to 300: three bombs' worth.");
  p.item("右下の青い丸が、投げられるボムの数です。", "The blue circles at the bottom right show the bombs ready.",
         "The blue dots at the bottom right show the bombs ready.");
  p.item("ボムはまっすぐ飛び、物に当たるか敵に近づくと爆発します。", "A bomb flies straight and goes off at a wall or near an enemy.",
         "Bombs fly straight and burst on impact or near an enemy.");
  p.item("爆風は半径700以内の敵すべてに10ダメージを与えます。", "The blast does 10 damage to every enemy within 700.",
         "Its blast does 10 damage to every enemy within 700.");
  p.item("ガスリンゴはボム1発で倒せます。", "One bomb destroys a gas apple outright.",
         "A single bomb destroys a gas apple.");
  Canvas& c = p.canvas();
  panel(c, 340, 438);
  drawMouse(c, 70, 389, 1.3f, 2);
  c.text(100, 378, "/", 22, kLabel);
  drawKey(c, 120, 374, 34, "X");
  // The gauge exactly as the game draws it, with 250 charge.
  c.circle(211 + 0, 376, 10, rgb(100, 100, 255));
  // With 250 charge there are two dots for two ready bombs. The bar shows the 50 left over toward
  // the next 100, so blue fills 200..250 of the 200..300 bar. These are the HUD's positions (dots
  // at 511 and 548, bar 500..600) moved 300 px left and 24 px up.
  c.circle(248, 376, 10, rgb(100, 100, 255));
  c.rect(200, 396, 250, 416, rgb(100, 100, 255));
  c.rect(250, 396, 300, 416, rgb(200, 200, 200));
  c.text(200, 418, pick(lang, "チャージ 250", "Charge 250"), 13, kSoft);
  drawTank(c, 380, 400, 1.0f);
  // A thin line from the tank to the burst shows the throw. The ring of radius 52 around the
  // burst, labelled 700, stands for the blast reach.
  c.line(420, 390, 480, 380, 2, rgb(160, 160, 200));
  c.ring(540, 380, 52, 2, rgb(100, 100, 255), 0.7f);
  drawBurst(c, 540, 380, 26, rgb(255, 250, 200), rgb(255, 170, 40));
  c.text(560, 412, "700", 14, rgb(100, 100, 255), true);
  return c;
}

// Page 5: the Space key, a grounded and an airborne tank, and the energy bar.
Canvas jumping(Lang lang) {
  HowToPage p(lang, 5, "ジャンプとホバー", "Jumping and hovering");
  p.item("スペースキーでジャンプします。", "Press Space to jump.",
         "Press Space to jump.");
  p.item("空中でスペースを押し続けると、ホバーしてさらに上がります。", "Keep holding Space in the air to hover higher.",
         "Keep holding Space in the air to hover and climb higher.");
  p.item("ジャンプとホバーは左下の黄色いエネルギーを使います。", "Both use the energy in the yellow bar at the bottom left.",
         "Both use up the energy in the yellow bar at the bottom left.");
  p.item("エネルギーは平らな所にいる間に回復します。", "Energy recovers while you stay on level ground.",
         "Your energy comes back while you are on level ground.");
  p.item("坂を登れば、大きな本や木箱の上にも行けます。", "Ramps lead up onto the big book and the wooden crate.",
         "Drive up the ramps onto the big book and the wooden crate.");
  p.item("テーブルのふちは高すぎて、飛び越えられません。", "The table's rim is too high to jump over.",
         "The rim of the table is too high to jump over.");
  Canvas& c = p.canvas();
  panel(c, 340, 438);
  // The Space key is drawn 120 px wide, against 34 for letter keys, so the word fits.
  drawKey(c, 50, 374, 120, "Space");
  // A shared ground strip runs under both tanks.
  c.rect(200, 420, 560, 424, rgb(200, 170, 120));
  drawTank(c, 250, 402, 0.9f);
  // Three faint vertical dashes at x 330, 344 and 358 mark take-off. They sit between the grounded
  // tank at y 402 and the airborne one 30 px higher at 372.
  for (int i = 0; i < 3; ++i) c.line(330 + 14 * float(i), 400, 330 + 14 * float(i), 414, 2, rgb(200, 180, 150), 0.6f);
  drawTank(c, 400, 372, 0.9f);
  // Two yellow lines splay outward under the airborne tank to show hover thrust.
  c.line(400, 390, 392, 410, 3, rgb(255, 200, 80), 0.8f);
  c.line(408, 390, 416, 410, 3, rgb(255, 200, 80), 0.8f);
  // The grey bar spans 470..590 and the yellow covers 470..560, so the bar is 90 of 120 px, three
  // quarters full, in the HUD's energy colours.
  c.rect(470, 396, 590, 416, rgb(200, 200, 200));
  c.rect(470, 396, 560, 416, rgb(255, 255, 100));
  c.text(470, 376, pick(lang, "エネルギー", "Energy"), 13, kSoft);
  return c;
}

// Page 6. Two miniature screens show the two views side by side.
Canvas views(Lang lang) {
  HowToPage p(lang, 6, "2つの視点", "The two views");
  p.item("Q キーを押すたびに視点が切り替わります。", "Each press of Q switches between the two views.",
         "Press Q to switch between the two views.");
  p.item("三人称：戦車の後ろ上から見る視点。弾とボムは水平に飛びます。", "Third person: from behind and above; shots fly level.",
         "Third person: from behind and above the tank. Shots and bombs fly level.");
  p.item("一人称：戦車の中から見る視点。上下30度まで狙えます。", "First person: from inside the tank; aim up to 30 degrees up or down.",
         "First person: from inside the tank. You can aim up to 30 degrees up or down.");
  p.item("画面の真ん中の十字が照準です。", "The cross in the middle of the screen is your aim.",
         "The cross in the middle of the screen is your aim.");
  p.item("最初の視点はタイトル画面のオプションで選べます。", "Choose the starting view in the title screen's Options.",
         "Pick the starting view under Options on the title screen.");
  Canvas& c = p.canvas();
  // This panel starts at 320, higher than the 340 used on pages 1 to 5, so the two 100-px-tall
  // screens (330..430) fit.
  panel(c, 320, 438);
  drawKey(c, 50, 366, 40, "Q");
  // Two little screens: behind the tank, and from inside it.
  c.roundRect(130, 330, 350, 430, 6, rgb(150, 190, 230));
  // The lower part of each screen is the table colour. The horizon is at 390 on the third-person
  // screen and 380 on the first-person one.
  c.rect(130, 390, 350, 430, rgb(214, 168, 112));
  drawTank(c, 240, 404, 1.1f);
  // The crosshair is two thin bars, 16 px horizontal at y 379 and 16 px vertical at x 239,
  // crossing near (240, 380). The first-person screen repeats it over the chaser.
  c.rect(232, 379, 248, 380, rgb(55, 55, 55));
  c.rect(239, 372, 240, 388, rgb(55, 55, 55));
  c.text(136, 334, pick(lang, "三人称", "Third person"), 14, rgb(40, 40, 60), true);
  c.roundRect(380, 330, 600, 430, 6, rgb(150, 190, 230));
  c.rect(380, 380, 600, 430, rgb(214, 168, 112));
  drawChaser(c, 500, 376, 0.8f, kChaserBlue);
  c.rect(482, 379, 498, 380, rgb(55, 55, 55));
  c.rect(489, 372, 490, 388, rgb(55, 55, 55));
  c.text(386, 334, pick(lang, "一人称", "First person"), 14, rgb(40, 40, 60), true);
  return c;
}

// Page 7 has no items list; its text is placed line by line beside the enemy drawings.
Canvas enemiesOne(Lang lang) {
  HowToPage p(lang, 7, "敵の紹介 1", "Enemies (1)");
  Canvas& c = p.canvas();
  const Rgb ink = rgb(40, 36, 44);
  // Three chasers 40 px apart share one row so one text block covers all three colours. The apple
  // and the orange each head their own block below.
  drawChaser(c, 50, 100, 0.9f, kChaserGreen);
  drawChaser(c, 90, 100, 0.9f, kChaserBlue);
  drawChaser(c, 130, 100, 0.9f, kChaserRed);
  drawApple(c, 90, 204, 1.2f);
  drawOrange(c, 90, 304, 1.2f);
  // Both languages fill the same three blocks starting at y 74, 150 and 268. English uses the room
  // for fuller sentences, while Japanese adds a 13-px English gloss at the end of each block.
  if (lang == Lang::English) {
    c.text(160, 74, "Chasers: run straight at you and ram you", 17, ink, true);
    c.text(160, 98, "Green: 1 damage. Blue: 1 damage, but fast.", 16, ink);
    c.text(160, 120, "Red: 3 damage.", 16, ink);
    c.text(160, 150, "Gas apple: wanders about", 17, ink, true);
    c.text(160, 174, "Shoot it and it gets angry, charges at you", 16, ink);
    c.text(160, 196, "and bursts into gas: 50 damage if you are near.", 16, ink);
    c.text(160, 218, "One bomb destroys it. Go too close while it is", 16, ink);
    c.text(160, 240, "calm and it shrivels up and vanishes.", 16, ink);
    c.text(160, 268, "Oranges: bounce all over the table", 17, ink, true);
    c.text(160, 292, "Touching one costs 20 damage. Shots can't", 16, ink);
    c.text(160, 314, "destroy them, so dodge! They vanish when they", 16, ink);
    c.text(160, 336, "hit a wall or a step, and score no points.", 16, ink);
  } else {
    c.text(160, 74, "チェイサー　まっすぐ追いかけて体当たりしてくる", 17, ink, true);
    c.text(160, 98, "緑：1ダメージ　青：1ダメージで足が速い　赤：3ダメージ", 16, ink);
    c.text(160, 120, "Chasers ram you. Green 1, blue 1 (fast), red 3 damage.", 13, kSoft);
    c.text(160, 150, "ガスリンゴ　ふらふら歩き回る", 17, ink, true);
    c.text(160, 174, "撃たれると怒って突進し、破裂してガスを出す", 16, ink);
    c.text(160, 196, "破裂の近くにいると50ダメージ。ボムなら一撃", 16, ink);
    c.text(160, 218, "落ち着いている時に近づきすぎると、しぼんで消える", 16, ink);
    c.text(160, 240, "Shot, it charges and bursts: 50 damage nearby.", 13, kSoft);
    c.text(160, 268, "オレンジ　テーブルの上を跳ね回る", 17, ink, true);
    c.text(160, 292, "ぶつかると20ダメージ。弾では倒せないので、よけよう", 16, ink);
    c.text(160, 314, "壁や段差に当たると消える。点数にはならない", 16, ink);
    c.text(160, 336, "Oranges bounce around: 20 damage on contact. Dodge them.", 13, kSoft);
  }
  // A pink note box from 370 to 436 holds the blink-after-hit rule, in red-brown ink to set it
  // apart.
  c.roundRect(24, 370, 616, 436, 10, rgb(255, 236, 220));
  if (lang == Lang::English) {
    c.text(40, 380, "When you are hit, your tank blinks for a moment.", 17, rgb(150, 40, 40), true);
    c.text(40, 406, "While it blinks, nothing can hurt it.", 16, rgb(150, 40, 40));
  } else {
    c.text(40, 380, "ダメージを受けると戦車が点滅し、しばらくの間は無敵になります。", 17, rgb(150, 40, 40), true);
    c.text(40, 406, "After a hit your tank blinks and cannot be hurt for a moment.", 13, kSoft);
  }
  return c;
}

// Page 8: the missile tank, both beetles and the needle mine, with a points summary at the bottom.
Canvas enemiesTwo(Lang lang) {
  HowToPage p(lang, 8, "敵の紹介 2", "Enemies (2)");
  Canvas& c = p.canvas();
  const Rgb ink = rgb(40, 36, 44);
  // The target ring sits at the far right of the missile block. The beetles, one drawn with true
  // and one with false, sit at the heights of the bomber and mine-layer blocks, with the needle
  // mine beside the second.
  drawMissileTank(c, 80, 120, 1.2f);
  drawTargetRing(c, 570, 110, 0.9f);
  drawBeetle(c, 90, 214, 1.3f, true);
  drawBeetle(c, 90, 300, 1.3f, false);
  drawNeedleMine(c, 570, 290, 1.1f, true);
  if (lang == Lang::English) {
    c.text(160, 74, "Missile tank (after 3 minutes)", 17, ink, true);
    c.text(160, 98, "Keeps away and fires missiles in volleys.", 16, ink);
    c.text(160, 120, "They land on the red ring markers:", 16, ink);
    c.text(160, 142, "5 damage if you are on one. Keep moving!", 16, ink);
    c.text(160, 176, "Bomber beetle (after 30 seconds)", 17, ink, true);
    c.text(160, 200, "Horned. Lobs bombs at you from afar:", 16, ink);
    c.text(160, 222, "10 damage if one bursts near you.", 16, ink);
    c.text(160, 258, "Mine-layer beetle (after 3 minutes)", 17, ink, true);
    c.text(160, 282, "No horn. Scatters needle mines around you.", 16, ink);
    c.text(160, 304, "Come near and needles shoot out: 20 damage.", 16, ink);
  } else {
    c.text(160, 74, "ミサイル戦車　(3分たつと登場)", 17, ink, true);
    c.text(160, 98, "距離をとってミサイルを一斉に撃ってくる", 16, ink);
    c.text(160, 120, "赤い輪の目印に落ちる。輪の上にいると5ダメージ", 16, ink);
    c.text(160, 142, "Missiles fall on the red ring markers. Keep moving!", 13, kSoft);
    c.text(160, 176, "爆弾カブト (角あり)　(30秒たつと登場)", 17, ink, true);
    c.text(160, 200, "遠くから爆弾を投げてくる。爆発の近くで10ダメージ", 16, ink);
    c.text(160, 222, "Horned beetle: lobs bombs; 10 damage near the blast.", 13, kSoft);
    c.text(160, 258, "地雷カブト (角なし)　(3分たつと登場)", 17, ink, true);
    c.text(160, 282, "周りに針地雷をまく。近づくと針が出て20ダメージ", 16, ink);
    c.text(160, 304, "Hornless beetle: sows needle mines that hurt 20.", 13, kSoft);
  }
  // The pale blue box from 340 to 436 lists every enemy's points in one place. The English version
  // needs three lines, the Japanese two plus a gloss.
  c.roundRect(24, 340, 616, 436, 10, rgb(232, 240, 255));
  if (lang == Lang::English) {
    c.text(40, 350, "Points: chasers 100 (green), 200 (blue), 400 (red),", 16, rgb(40, 50, 90), true);
    c.text(112, 374, "gas apple 200, missile tank and beetles 300,", 16, rgb(40, 50, 90), true);
    c.text(112, 398, "oranges 0.", 16, rgb(40, 50, 90), true);
  } else {
    c.text(40, 350, "点数：チェイサー 100 / 200 / 400　ガスリンゴ 200", 16, rgb(40, 50, 90), true);
    // The Japanese continuation line is indented with full-width spaces instead of a larger x.
    c.text(40, 374, "　　　ミサイル戦車・カブト 300　オレンジ 0", 16, rgb(40, 50, 90), true);
    c.text(40, 400, "Points: chasers 100 / 200 / 400, apple 200, tank and beetles 300.", 13, kSoft);
  }
  return c;
}

// Page 9: one intro line, then five item rows, each with its icons drawn to the left.
Canvas items(Lang lang) {
  HowToPage p(lang, 9, "アイテム", "Items");
  Canvas& c = p.canvas();
  const Rgb ink = rgb(40, 36, 44);
  if (lang == Lang::English) {
    c.text(30, 70, "Destroyed enemies sometimes drop items.", 17, ink, true);
    c.text(30, 92, "Drive close to pick one up. Items vanish after 25 seconds.", 16, ink);
  } else {
    c.text(30, 70, "倒した敵がアイテムを落とすことがあります。近づくと拾えます。", 17, ink, true);
    c.text(30, 92, "Enemies may drop items: drive close to pick them up. They vanish after 25 s.", 13, kSoft);
  }
  // Japanese, its English gloss, and the English page's two lines.
  struct Row { float y; const char* jp; const char* gloss; const char* en1; const char* en2; };
  // Rows are 54 px apart starting at 118. Each row's text sits at y+6 and y+28, beside icons drawn
  // about 22 to 24 px below the row's y.
  const Row rows[] = {
      {118, "コイン　銅 500点 / 銀 1000点 / 金 1500点", "Coins: bronze 500, silver 1000, gold 1500 points.",
       "Coins: bronze 500, silver 1000, gold 1500 points.", ""},
      {172, "ハート　耐久力回復 小 +10 / 大 +30 (簡単は2倍)", "Hearts repair: small +10, large +30 (Easy: +20 / +60).",
       "Hearts repair your tank: small +10, large +30.", "On Easy they give twice as much: +20 and +60."},
      {226, "電池　チャージ　小 +100 / 大 満タン", "Batteries: small +100 charge, large fills the gauge.",
       "Batteries add bomb charge: small +100,", "and a large one fills the gauge."},
      {280, "連射　撃っている間の10秒間、弾が毎フレーム出る", "Twin shots: rapid fire for ten seconds of shooting.",
       "Twin shots: rapid fire, a shot every frame,", "for 10 seconds of shooting."},
      {334, "注意マーク　ワナ！10秒間、敵を倒しても点が入らない", "Warning sign: a trap! Kills score nothing for ten seconds.",
       "Warning sign: a trap! For 10 seconds,", "destroying enemies earns you no points."},
  };
  for (const Row& r : rows) {
    if (lang == Lang::English) {
      c.text(200, r.y + 6, r.en1, 16, ink);
      // An empty en2 has the terminator as its first character, so the second line is skipped, as
      // in the coins row.
      if (*r.en2) c.text(200, r.y + 28, r.en2, 16, ink);
    } else {
      c.text(200, r.y + 6, r.jp, 16, ink);
      // The Japanese page always draws the gloss, so every gloss string is non-empty.
      c.text(200, r.y + 28, r.gloss, 13, kSoft);
    }
  }
  // The coins grow in scale (0.9, 1.05, 1.2) from bronze to gold. Hearts and batteries pair a
  // small and a large one, with true passed for the larger.
  drawCoin(c, 50, 140, 0.9f, kBronze);
  drawCoin(c, 100, 140, 1.05f, kSilver);
  drawCoin(c, 155, 140, 1.2f, kGold);
  drawHeart(c, 70, 196, 0.95f, false);
  drawHeart(c, 140, 196, 1.3f, true);
  drawBattery(c, 70, 250, 0.9f, false);
  drawBattery(c, 135, 250, 1.1f, true);
  drawTwinShots(c, 110, 304, 1.2f);
  drawWarning(c, 110, 358, 1.3f);
  // Footer note: English uses one line at 406, Japanese a line at 398 plus its gloss at 418.
  c.roundRect(24, 392, 616, 436, 10, rgb(255, 240, 230));
  if (lang == Lang::English) {
    c.text(40, 406, "Items blink before they vanish, so grab them quickly!", 16, rgb(150, 60, 40), true);
  } else {
    c.text(40, 398, "消える前のアイテムは点滅します。早めに拾おう！", 16, rgb(150, 60, 40), true);
    c.text(40, 418, "Items blink before they vanish: grab them early.", 13, kSoft);
  }
  return c;
}

// Page 10: the mode list at the top, then a scaled copy of the play HUD with leader-line captions.
Canvas modesAndHud(Lang lang) {
  HowToPage p(lang, 10, "モードと画面の見方", "Modes and the screen");
  Canvas& c = p.canvas();
  // Japanese, its gloss, and the English page's line.
  const char* modes[5][3] = {
      {"簡単　耐久力が2倍(200)で敵が少なめ", "Easy: double hit points, fewer enemies.",
       "Easy: twice the hit points (200) and fewer enemies."},
      {"普通　ふつうのゲーム", "Normal: the standard game.", "Normal: the standard game."},
      {"難しい　敵が多くて強い", "Hard: more and stronger enemies.", "Hard: more enemies, and stronger ones."},
      {"ＶＥＬＴＯ　オレンジだらけのおまけ。1フレーム1点", "VELTO: a bonus full of oranges; a point per frame.",
       "VELTO: a bonus mode full of oranges; 1 point per frame."},
      {"P か ESC：ポーズメニュー (続行 / 中止)", "P or Esc pauses: Continue or Abort.",
       "P or Esc: the pause menu (Continue / Abort)."},
  };
  // Rows sit at y = 68 + 40i (68 to 228), each with an orange bullet at y+10. The single English
  // line drops 1 px, while the Japanese line gets its gloss 21 px below.
  for (int i = 0; i < 5; ++i) {
    float y = 68 + 40 * float(i);
    c.circle(36, y + 10, 5, rgb(230, 120, 40));
    if (lang == Lang::English) {
      c.text(48, y + 1, modes[i][2], 17, rgb(40, 36, 44));
    } else {
      c.text(48, y, modes[i][0], 17, rgb(40, 36, 44));
      c.text(49, y + 21, modes[i][1], 13, kSoft);
    }
  }
  // The play screen's HUD at reduced size, in the game's own colours and places.
  float ox = 205, oy = 266, k = 0.36f;
  // X and Y map play-screen coordinates onto the page: scaled by k = 0.36, the 640x480 screen
  // becomes 230.4 x 172.8 px placed at (205, 266). For example, X(500) = 205 + 180 = 385.
  auto X = [&](float x) { return ox + x * k; };
  auto Y = [&](float y) { return oy + y * k; };
  // Sky first, then the table from game y 250 down, so the ground covers the lower part of the sky
  // rectangle.
  c.rect(X(0), Y(0), X(640), Y(480), rgb(150, 190, 230));
  c.rect(X(0), Y(250), X(640), Y(480), rgb(214, 168, 112));
  // Size-8 text keeps the time and score in proportion with the shrunken HUD.
  c.text(X(280), Y(20), "Time 4:59", 8, rgb(90, 90, 90));
  c.text(X(30), Y(430), pick(lang, "Score：1200", "Score: 1200"), 8, rgb(120, 50, 50));
  // In game coordinates, energy is yellow from 20 to 120 with grey to 140, charge is blue from 500
  // to 550 with grey to 600, and hit points are red from 500 to 580 with grey to 600.
  c.rect(X(20), Y(450), X(120), Y(470), rgb(255, 255, 100));
  c.rect(X(120), Y(450), X(140), Y(470), rgb(200, 200, 200));
  c.rect(X(500), Y(420), X(550), Y(440), rgb(100, 100, 255));
  c.rect(X(550), Y(420), X(600), Y(440), rgb(200, 200, 200));
  // The dot radius is scaled the same way as positions: 10 * 0.36 = 3.6 px.
  c.circle(X(511), Y(400), 10 * k, rgb(100, 100, 255));
  c.circle(X(548), Y(400), 10 * k, rgb(100, 100, 255));
  c.rect(X(500), Y(450), X(580), Y(470), rgb(255, 100, 100));
  c.rect(X(580), Y(450), X(600), Y(470), rgb(200, 200, 200));
  // The +1 keeps the crosshair bars visible. One game pixel scales to 0.36 px, so without it
  // Y(241) - Y(240) would give a 0.36-px bar; with it the bar is 1.36 px.
  c.rect(X(312), Y(240), X(328), Y(241) + 1, rgb(55, 55, 55));
  c.rect(X(320), Y(232), X(321) + 1, Y(248), rgb(55, 55, 55));
  // Each caption draws a leader line from a HUD element (x, y) on the miniature to a caption point
  // (tx, ty), then places the text at that end.
  auto label = [&](float x, float y, float tx, float ty, const char* text) {
    c.line(x, y, tx, ty, 1.5f, rgb(200, 100, 40));
    // Captions left of x 320 are right-aligned to end 4 px before the line's end, and the others
    // start 4 px after it. For example, "Score" at tx 170 starts at 170 - width - 4. The width is
    // measured at size 13 bold, as drawn, so the alignment holds.
    c.text(tx + (tx < 320 ? -float(measureText(text, 13, true)) - 4 : 4), ty - 8, text, 13, rgb(60, 50, 50), true);
  };
  // The captions split into two columns: score and energy end at x 170 on the left, and the others
  // start at 470 or 480 on the right, clear of the miniature.
  label(X(290), Y(26), 480, 284, pick(lang, "残り時間", "Time left"));
  label(X(60), Y(436), 170, 400, pick(lang, "スコア", "Score"));
  label(X(60), Y(460), 170, 430, pick(lang, "エネルギー", "Energy"));
  label(X(560), Y(400), 470, 360, pick(lang, "ボムの数", "Bombs"));
  label(X(540), Y(430), 470, 396, pick(lang, "チャージ", "Charge"));
  label(X(540), Y(460), 470, 430, pick(lang, "耐久力", "Hit points"));
  label(X(322), Y(242), 480, 322, pick(lang, "照準", "Crosshair"));
  return c;
}

}  // namespace

// Pages are listed 1 to 10, matching the page number each HowToPage receives. Each Canvas is built
// on its own and copied into the vector.
std::vector<Canvas> howToPages(Lang lang) {
  return {goal(lang),       moving(lang),     shooting(lang), bombs(lang), jumping(lang),
          views(lang),      enemiesOne(lang), enemiesTwo(lang), items(lang), modesAndHud(lang)};
}

}  // namespace assetgen
