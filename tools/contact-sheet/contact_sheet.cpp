// contact-sheet RUNDIR OUTDIR: renders the asset set through the game's own
// renderer (the SDL backend) and writes models-1.png, models-2.png,
// pictures.png, pictures-en.png, apple-motions.png, enemies-in-play.png and
// enemies-in-play-lit.png (the enemies side by side at play distances, with
// the light behind and in front of them) and lods-N.png (every level of detail beside the
// full model) into OUTDIR.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/model/model_store.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "sheet_image.h"

namespace {

using pf::Vec3;

std::vector<std::string> modelNames() {
  std::vector<std::string> n = {"table_BIG.mqo", "table_BIG.mqo", "orangebox.mqo", "tankbody.mqo", "tankhead.mqo",
                                "MyBullet.mqo", "BombShell.mqo", "g_00.mqo", "b_00.mqo", "r_00.mqo", "apple.pmd",
                                "MissileTank.mqo", "MissileTankOpen.mqo", "orange.mqo", "kabutan.mqo",
                                "F_kabutan.mqo", "Missile.mqo", "target.mqo", "Cannon.mqo", "mine.mqo", "needle.mqo",
                                "Explode.mqo", "score_L.mqo", "score_M.mqo", "score_H.mqo", "item_sHP.mqo",
                                "item_HP.mqo", "item_sCHARGE.mqo", "item_CHARGE.mqo", "item_scoreUP.mqo",
                                "item_speedUP.mqo"};
  for (int i = 1; i <= 18; ++i) n.push_back((i < 10 ? "c_gass0" : "c_gass") + std::to_string(i) + ".mqo");
  return n;
}

void bounds(int model, Vec3& lo, Vec3& hi) {
  const pf::ModelInstance* inst = pf::findModelInstance(model);
  lo = inst->data->boundsMin;
  hi = inst->data->boundsMax;
}

// The game's lighting: a point light 1000 above and 5000 behind the viewer.
void view(Vec3 eye, Vec3 target) {
  pf::setCamera(eye, target);
  Vec3 back = pf::normalize(eye - target);
  pf::setPointLight(eye + Vec3{0, 1000, 0} + back * 5000.0f, 90000.0f, 0.1f, 0.0001f, 0.0f);
}

// A fixed three-quarter view from the front-right and above (models face -Z),
// at a distance that fits the box lo..hi (already scaled).
void frameBox(Vec3 lo, Vec3 hi) {
  Vec3 centre = (lo + hi) * 0.5f;
  float radius = std::max(1.0f, pf::length(hi - lo) * 0.5f);
  Vec3 dir = pf::normalize(Vec3{0.75f, 0.6f, -1.0f});
  view(centre + dir * (radius * 2.1f), centre);
}

// The apple is drawn at the game's scale of 20: at its file size it would sit
// inside the near plane.
constexpr float kAppleScale = 20.0f;

void frameModel(int model, const std::string& name) {
  Vec3 lo, hi;
  if (name.rfind("c_gass", 0) == 0) {
    // Every gas frame at the distance of the largest, so the growth shows.
    lo = Vec3{-700, -450, -600};
    hi = Vec3{550, 500, 600};
  } else {
    bounds(model, lo, hi);
  }
  if (name == "apple.pmd") {
    pf::setModelScale(model, {kAppleScale, kAppleScale, kAppleScale});
    lo = lo * kAppleScale;
    hi = hi * kAppleScale;
  }
  frameBox(lo, hi);
}

std::vector<uint8_t> grab() {
  std::vector<uint8_t> rgba;
  pf::sdlBackend()->readScreen(rgba);
  return rgba;
}

void label(const std::string& text) {
  pf::setTextSize(20);
  pf::drawText(9, 9, text.c_str(), pf::rgb(0, 0, 0));
  pf::drawText(8, 8, text.c_str(), pf::rgb(255, 255, 255));
}

void modelSheets(const std::string& run, const std::string& out) {
  std::vector<std::string> names = modelNames();
  const int perSheet = 25;
  for (size_t first = 0, sheet = 1; first < names.size(); first += perSheet, ++sheet) {
    SheetImage img(5, 5, 256, 192);
    for (size_t i = first; i < std::min(names.size(), first + perSheet); ++i) {
      int m = pf::loadModel((run + "/model/" + names[i]).c_str());
      pf::clearScreen();
      if (i == 0) view({4500, 5000, -4500}, {0, 0, 0});           // the table from above a corner
      else if (i == 1) view({3000, 330, 3000}, {0, 150, 0});      // the tank's start view
      else frameModel(m, names[i]);
      pf::drawModel(m);
      label(names[i]);
      img.place(int(i - first), grab());
    }
    std::string path = out + "/models-" + std::to_string(sheet) + ".png";
    if (!img.savePng(path)) std::fprintf(stderr, "contact-sheet: cannot write %s\n", path.c_str());
  }
}

// The Japanese pictures, and the English ones (image/en/) on a sheet of their own.
void pictureSheet(const std::string& run, const std::string& out) {
  for (const bool english : {false, true}) {
    std::vector<std::string> files = {"gameclear.jpg", "gameover.jpg"};
    if (!english) files.insert(files.begin(), "title.png");
    for (int i = 1; i <= 10; ++i) files.push_back("how" + std::to_string(i) + ".jpg");
    SheetImage img(4, 4, 320, 240);
    for (size_t i = 0; i < files.size(); ++i) {
      int image = pf::loadImage((run + (english ? "/image/en/" : "/image/") + files[i]).c_str());
      pf::clearScreen();
      pf::drawImage(image, 0, 0, 640, 480);
      img.place(int(i), grab());
    }
    img.savePng(out + (english ? "/pictures-en.png" : "/pictures.png"));
  }
}

// Each of the apple's motions at six moments of its length, one motion a
// row: the idle sway, the alert's jump and shake, the chase's lean and bounce.
void appleSheet(const std::string& run, const std::string& out) {
  constexpr int kMoments = 6;
  SheetImage img(kMoments, 3, 256, 192);
  const char* names[3] = {"idle", "alert", "chase"};
  for (int motion = 0; motion < 3; ++motion) {
    int m = pf::loadModel((run + "/model/apple.pmd").c_str());
    pf::setModelScale(m, {kAppleScale, kAppleScale, kAppleScale});
    int a = pf::attachAnimation(m, motion);
    float total = pf::animationTotalTime(m, a);
    for (int k = 0; k < kMoments; ++k) {
      float t = total * float(k) / float(kMoments);
      pf::setAnimationTime(m, a, t);
      pf::clearScreen();
      view({130, 190, -330}, {0, 105, 0});  // room above for the alert's jump
      pf::drawModel(m);
      char text[64];
      std::snprintf(text, sizeof text, "%s t=%.0f/%.0f", names[motion], t, total);
      label(text);
      img.place(motion * kMoments + k, grab());
    }
  }
  img.savePng(out + "/apple-motions.png");
}

// Every enemy beside the others as a player meets them: on the table, turned
// toward the tank and seen from the third-person camera's height, far enough
// away to stand 120, 60 and 30 pixels tall (a row each), so the renderer
// picks the level of detail it picks in play. `backlit`: between the tank
// and the centre, where the game's light stands behind the enemy (the usual
// case: enemies spawn at the centre and come at the tank); otherwise beyond
// the centre, lit from the front. Cells are cut from the screen at full size:
// nothing is scaled after rendering.
void enemySheet(const std::string& run, const std::string& out, bool backlit) {
  struct Enemy {
    const char* file;
    const char* label;
    float scale;
  };
  const Enemy enemies[] = {{"g_00.mqo", "green", 1},       {"b_00.mqo", "blue", 1},
                           {"r_00.mqo", "red", 1},         {"apple.pmd", "apple", kAppleScale},
                           {"orange.mqo", "orange", 1},    {"MissileTank.mqo", "missile tank", 1},
                           {"kabutan.mqo", "bomber", 1},   {"F_kabutan.mqo", "mine-layer", 1}};
  const int sizes[] = {120, 60, 30};
  constexpr int kRows = int(sizeof sizes / sizeof sizes[0]);
  constexpr int kColumns = int(sizeof enemies / sizeof enemies[0]);
  constexpr int kCell = 168;
  SheetImage img(kColumns, kRows, kCell, kCell);
  const int stage = pf::loadModel((run + "/model/table_BIG.mqo").c_str());
  constexpr float kCameraHeight = 324;  // the third-person camera: 200 above the tank's centre
  const float unitsPerPixelAtOne = 2.0f * std::tan(1.0471976f * 0.5f) / 480.0f;
  // The tank is toward +x +z: behind the enemy's back the centre, or the
  // centre between the two.
  const Vec3 spot = backlit ? Vec3{1200, 0, 1200} : Vec3{-1200, 0, -1200};
  const Vec3 outward = pf::normalize(Vec3{1.0f, 0, 0.6f});  // toward the tank, a little to one side
  const float turn = 0.45f;  // radians: each enemy turned a little off the camera, so its shape shows
  for (int c = 0; c < kColumns; ++c) {
    const int m = pf::loadModel((run + "/model/" + enemies[c].file).c_str());
    const float k = enemies[c].scale;
    pf::setModelScale(m, {k, k, k});
    Vec3 lo, hi;
    bounds(m, lo, hi);
    lo = lo * k;
    hi = hi * k;
    // Models drawn lowered by their height stand on the table; the orange
    // rolls with its centre one radius up.
    pf::setModelPosition(m, spot + Vec3{0, -lo.y, 0});
    const float tall = hi.y - lo.y;
    const Vec3 target = spot + Vec3{0, tall * 0.5f, 0};
    for (int r = 0; r < kRows; ++r) {
      const float distance = tall / (float(sizes[r]) * unitsPerPixelAtOne);
      const float rise = std::min(distance * 0.9f, kCameraHeight - tall * 0.5f);
      const Vec3 eye = target + outward * std::sqrt(distance * distance - rise * rise) + Vec3{0, rise, 0};
      const Vec3 toEye = pf::normalize(Vec3{eye.x - spot.x, 0, eye.z - spot.z});
      const Vec3 facing{toEye.x * std::cos(turn) - toEye.z * std::sin(turn), 0,
                        toEye.x * std::sin(turn) + toEye.z * std::cos(turn)};
      pf::setModelAxes(m, -facing, {0, 1, 0}, 0.0f);
      pf::clearScreen();
      pf::setCamera(eye, target);
      pf::setPointLight({0, 0, 0}, 90000.0f, 0.1f, 0.0001f, 0.0f);  // the game's light
      pf::drawModel(stage);
      pf::drawModel(m);
      pf::setTextSize(12);
      const int x0 = 320 - kCell / 2, y0 = 240 - kCell / 2;
      const std::string text = std::string(enemies[c].label) + " " + std::to_string(sizes[r]) + " px";
      pf::drawText(x0 + 5, y0 + 5, text.c_str(), pf::rgb(0, 0, 0));
      pf::drawText(x0 + 4, y0 + 4, text.c_str(), pf::rgb(255, 255, 255));
      img.placeCrop(r * kColumns + c, grab(), x0, y0);
    }
  }
  img.savePng(out + (backlit ? "/enemies-in-play.png" : "/enemies-in-play-lit.png"));
}

// Every model that has coarser levels of detail, one row each: the full
// mesh, then each level as close as the sheet shows the model, with its
// triangle count, so a level that loses the shape shows at once.
void lodSheets(const std::string& run, const std::string& out) {
  constexpr int kColumns = 7, kRows = 8;
  std::vector<std::string> names = modelNames();
  names.erase(names.begin());  // the table's second view
  std::vector<std::vector<std::vector<uint8_t>>> rows;
  for (const std::string& name : names) {
    const int m = pf::loadModel((run + "/model/" + name).c_str());
    std::vector<std::vector<uint8_t>> cells;
    int64_t previous = -1;
    for (int level = 0; level < kColumns; ++level) {
      pf::sdlBackend()->setLodOverride(level);
      pf::clearScreen();
      if (name == "table_BIG.mqo") view({4500, 5000, -4500}, {0, 0, 0});
      else frameModel(m, name);
      pf::sdlBackend()->takeDrawCounts();
      pf::drawModel(m);
      std::vector<uint8_t> screen = grab();  // flushes the 3D pass
      const int64_t triangles = pf::sdlBackend()->takeDrawCounts().triangles;
      if (triangles == previous) break;  // no coarser level
      previous = triangles;
      label(name + (level ? " L" + std::to_string(level) : "") + "  " + std::to_string(triangles));
      cells.push_back(grab());
    }
    if (cells.size() > 1) rows.push_back(std::move(cells));
  }
  pf::sdlBackend()->setLodOverride(-1);
  for (size_t first = 0, sheet = 1; first < rows.size(); first += kRows, ++sheet) {
    SheetImage img(kColumns, kRows, 192, 144);
    for (size_t r = first; r < std::min(rows.size(), first + kRows); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c) img.place(int((r - first) * kColumns + c), rows[r][c]);
    const std::string path = out + "/lods-" + std::to_string(sheet) + ".png";
    if (!img.savePng(path)) std::fprintf(stderr, "contact-sheet: cannot write %s\n", path.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: contact-sheet RUNDIR OUTDIR\n");
    return 2;
  }
  std::filesystem::create_directories(argv[2]);
  pf::setWindowCaption("contact sheet");
  pf::setWindowedMode(true);
  pf::installSdlBackend();
  if (pf::start() != 0) {
    std::fprintf(stderr, "contact-sheet: no display\n");
    return 1;
  }
  pf::sdlBackend()->setPacing(false);
  modelSheets(argv[1], argv[2]);
  pictureSheet(argv[1], argv[2]);
  appleSheet(argv[1], argv[2]);
  enemySheet(argv[1], argv[2], true);
  enemySheet(argv[1], argv[2], false);
  lodSheets(argv[1], argv[2]);
  pf::shutdown();
  std::printf("contact-sheet: sheets in %s\n", argv[2]);
  return 0;
}
