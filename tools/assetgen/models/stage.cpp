// The stage: a wooden table top (y = 0, x and z within +-7500) with a raised
// rim, obstacles and two ramps, inside a room that catches anything leaving
// the table. One object: the game tests collision on frame 0 only.
#include <cmath>

#include "image/room_pictures.h"
#include "mesh/primitives.h"
#include "models/models.h"

namespace assetgen {
namespace {

constexpr float kHalf = 7500.0f;      // inner edge of the rim
constexpr float kRimWidth = 300.0f;
constexpr float kRimHeight = 800.0f;
constexpr float kRoom = 14000.0f;
constexpr float kFloor = -3000.0f;
constexpr float kCeiling = 9000.0f;

// A subdivided rectangle: corner + i*du + j*dv, normal along du x dv;
// materials alternate like a checkerboard (or stripes when `stripes`).
void panel(Mesh& m, Vec3 corner, Vec3 du, Vec3 dv, int nu, int nv, int matA, int matB, bool stripes) {
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      Vec3 p = corner + du * float(i) + dv * float(j);
      int a = m.vertex(p), b = m.vertex(p + du), c = m.vertex(p + du + dv), d = m.vertex(p + dv);
      int mat = (stripes ? i : i + j) % 2 ? matB : matA;
      m.quad(a, b, c, d, mat);
    }
}

// The same subdivided rectangle with one material whose picture spans the
// whole surface: `uvOf` maps a corner's position to its texture coordinate.
template <typename UvOf>
void texturedPanel(Mesh& m, Vec3 corner, Vec3 du, Vec3 dv, int nu, int nv, int mat, UvOf uvOf) {
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const Vec3 p = corner + du * float(i) + dv * float(j);
      const Vec3 at[4] = {p, p + du, p + du + dv, p + dv};
      float uv[4][2];
      for (int k = 0; k < 4; ++k) uvOf(at[k], uv[k]);
      int a = m.vertex(at[0]), b = m.vertex(at[1]), c = m.vertex(at[2]), d = m.vertex(at[3]);
      m.quad(a, b, c, d, mat);
      m.setLastFaceUvs(uv);
    }
}

// Planar UVs for faces [first, end) from their corners' positions, on the
// plane the face turns least away from: the rim's paint picture repeats
// every `repeat` units along the rim and spans its height once.
void rimUvs(Mesh& m, size_t first, float repeat, float top, float height) {
  for (size_t i = first; i < m.faceCount(); ++i) {
    const Face& f = m.faces()[i];
    const Vec3 a = m.vertices()[size_t(f.v[0])], b = m.vertices()[size_t(f.v[1])], c = m.vertices()[size_t(f.v[2])];
    const Vec3 n = pf::cross(b - a, c - a);
    float uv[4][2];
    for (int k = 0; k < f.corners; ++k) {
      const Vec3 p = m.vertices()[size_t(f.v[k])];
      if (std::fabs(n.y) >= std::fabs(n.x) && std::fabs(n.y) >= std::fabs(n.z)) {
        uv[k][0] = p.x / repeat;  // the top: the boards run along the rim
        uv[k][1] = p.z / repeat;
      } else {
        uv[k][0] = (std::fabs(n.x) > std::fabs(n.z) ? p.z : p.x) / repeat;
        uv[k][1] = (top - p.y) / height;
      }
    }
    m.setFaceUvs(i, uv);
  }
}

void tableAndRim(Mesh& m) {
  // Pale birch under a cream-painted rim: the HUD's dark texts sit over the
  // table top and, close to the rim, over the rim's inner face.
  int woodA = m.material("table_wood_light", rgb255(226, 198, 152));
  int woodB = m.material("table_wood_dark", rgb255(214, 184, 138));
  // The rim's faces turn every way from the light behind the tank: more of
  // their colour is ambient, so the lit faces do not wash out and the faces
  // in shade stay light.
  MaterialDef rimPaint;
  rimPaint.name = "table_rim";
  rimPaint.colour = rgb255(224, 214, 194);
  rimPaint.diffuse = 0.55f;
  rimPaint.ambient = 1.1f;
  rimPaint.texture = kRimPicture;
  int rim = m.material(rimPaint);
  int apron = m.material("table_apron", rgb255(150, 110, 70));
  float outer = kHalf + kRimWidth;
  // Top: planks running along z, each split in four along z for the lighting.
  const int planks = 16;
  float pw = 2.0f * outer / float(planks);
  panel(m, Vec3{-outer, 0, -outer}, Vec3{pw, 0, 0}, Vec3{0, 0, 2.0f * outer / 4.0f}, planks, 4, woodA, woodB, true);
  m.flip(m.faceCount() - size_t(planks * 4));  // du x dv = -Y: turn the top to face up
  // The slab under the planks; its own top stays a little below them, hidden.
  box(m, Frame::at(Vec3{0, -77.5f, 0}), Vec3{2 * outer, 145.0f, 2 * outer}, rim);
  box(m, Frame::at(Vec3{0, -300.0f, 0}), Vec3{2 * outer - 400.0f, 300.0f, 2 * outer - 400.0f}, apron);
  for (int sx : {-1, 1})
    for (int sz : {-1, 1})
      box(m, Frame::at(Vec3{float(sx) * 7000.0f, (kFloor - 450.0f) * 0.5f, float(sz) * 7000.0f}),
          Vec3{500.0f, -450.0f - kFloor, 500.0f}, apron);
  // The rim: long boxes along z on the x edges, shorter ones along x between them.
  float mid = kHalf + kRimWidth * 0.5f;
  // They reach down over the slab's edge, so the table reads as one piece.
  const float bottom = -140.0f, h = kRimHeight - bottom, cy = (kRimHeight + bottom) * 0.5f;
  const size_t firstRimFace = m.faceCount();
  for (int s : {-1, 1}) {
    box(m, Frame::at(Vec3{float(s) * mid, cy, 0}), Vec3{kRimWidth, h, 2 * outer}, rim);
    box(m, Frame::at(Vec3{0, cy, float(s) * mid}), Vec3{2 * kHalf, h, kRimWidth}, rim);
  }
  rimUvs(m, firstRimFace, 1200.0f, kRimHeight, h);
}

// The room's walls and ceiling carry pictures (see image/room_pictures.cpp):
// a window, a door, pictures on the walls, a lamp on the ceiling. Only their
// look changes: the faces are the same surfaces that catch stray shots.
// The room is lit by its own lamp and window as well: a little glow keeps
// the walls light where the game's light only grazes them.
int roomMaterial(Mesh& m, const std::string& name, const std::string& picture, float glow) {
  MaterialDef d;
  d.name = name;
  d.colour = rgb255(255, 255, 255);
  d.texture = picture;
  d.emissive = glow;
  return m.material(d);
}

void room(Mesh& m) {
  int carpetA = m.material("room_carpet_a", rgb255(122, 132, 160));
  int carpetB = m.material("room_carpet_b", rgb255(108, 118, 146));
  int ceiling = roomMaterial(m, "room_ceiling", std::string(kRoomCeilingPicture), 0.4f);
  int wallWest = roomMaterial(m, "room_wall_door", std::string(kRoomDoorWallPicture), 0.15f);
  int wallEast = roomMaterial(m, "room_wall_pictures", std::string(kRoomPictureWallPicture), 0.15f);
  int wallNorth = roomMaterial(m, "room_wall_window", std::string(kRoomWindowWallPicture), 0.15f);
  int wallSouth = roomMaterial(m, "room_wall_shelf", std::string(kRoomShelfWallPicture), 0.15f);
  const int n = 8;
  float step = 2 * kRoom / n;
  float h = kCeiling - kFloor;
  // A wall picture runs left to right as seen from inside, top at the ceiling.
  auto down = [h](float y) { return (kCeiling - y) / h; };
  auto across = [](float t) { return (t + kRoom) / (2 * kRoom); };
  // Each surface faces into the room (du x dv points inward).
  panel(m, Vec3{-kRoom, kFloor, -kRoom}, Vec3{0, 0, step}, Vec3{step, 0, 0}, n, n, carpetA, carpetB, false);
  texturedPanel(m, Vec3{-kRoom, kCeiling, -kRoom}, Vec3{step, 0, 0}, Vec3{0, 0, step}, n, n, ceiling,
                [&](Vec3 p, float* uv) { uv[0] = across(p.x); uv[1] = across(p.z); });
  texturedPanel(m, Vec3{-kRoom, kFloor, -kRoom}, Vec3{0, h / 4, 0}, Vec3{0, 0, step}, 4, n, wallWest,
                [&](Vec3 p, float* uv) { uv[0] = across(p.z); uv[1] = down(p.y); });
  texturedPanel(m, Vec3{kRoom, kFloor, -kRoom}, Vec3{0, 0, step}, Vec3{0, h / 4, 0}, n, 4, wallEast,
                [&](Vec3 p, float* uv) { uv[0] = across(-p.z); uv[1] = down(p.y); });
  texturedPanel(m, Vec3{-kRoom, kFloor, -kRoom}, Vec3{step, 0, 0}, Vec3{0, h / 4, 0}, n, 4, wallNorth,
                [&](Vec3 p, float* uv) { uv[0] = across(-p.x); uv[1] = down(p.y); });
  texturedPanel(m, Vec3{-kRoom, kFloor, kRoom}, Vec3{0, h / 4, 0}, Vec3{step, 0, 0}, 4, n, wallSouth,
                [&](Vec3 p, float* uv) { uv[0] = across(p.x); uv[1] = down(p.y); });
}

// A closed book lying flat: covers around a block of pages that shows on three sides.
void book(Mesh& m, Vec3 centreBottom, Vec3 size, float turn, int cover, int pages) {
  Frame f = Frame::at(centreBottom).rotatedY(turn);
  box(m, f.moved(Vec3{0, size.y * 0.5f, 0}), size, cover);
  // The pages stand 8 out of the covers on the three sides away from the spine (-x).
  float t = std::fmin(20.0f, size.y * 0.15f);
  box(m, f.moved(Vec3{24.0f, size.y * 0.5f, 0}), Vec3{size.x - 32.0f, size.y - 2 * t, size.z + 16.0f}, pages);
}

// A wedge whose slope rises from `lowX` to `highX` (along x) up to `height`,
// `width` across z, centred on z = cz.
void rampAlongX(Mesh& m, float lowX, float highX, float height, float cz, float width, int mat) {
  Frame f = Frame::at(Vec3{0, 0, cz});
  extrusion(m, f, {{lowX, 0}, {highX, 0}, {highX, height}}, width, mat);
}

void pencil(Mesh& m, Vec3 from, Vec3 dir, float length, int body) {
  int wood = m.material("pencil_wood", rgb255(236, 200, 150));
  int lead = m.material("pencil_lead", rgb255(50, 50, 56));
  int metal = m.material("pencil_ferrule", rgb255(190, 190, 196), 0.0f, 0.5f);
  int eraser = m.material("pencil_eraser", rgb255(240, 130, 150));
  const float r = 70.0f;
  float lift = r * std::cos(kPi / 6.0f);  // a flat side rests on the table
  Vec3 base = from + Vec3{0, lift, 0};
  cylinder(m, frameAlong(base, dir), r, length, 6, body, false);
  frustum(m, frameAlong(base + dir * length, dir), r * 0.98f, 22.0f, 300.0f, 6, wood, false);
  cone(m, frameAlong(base + dir * (length + 300.0f), dir), 22.0f, 70.0f, 6, lead);
  cylinder(m, frameAlong(base - dir * 120.0f, dir), r * 1.02f, 120.0f, 12, metal);
  cylinder(m, frameAlong(base - dir * 240.0f, dir), r * 0.95f, 120.0f, 12, eraser);
}

void mug(Mesh& m, Vec3 at) {
  int china = m.material("mug_china", rgb255(250, 250, 246), 0.0f, 0.4f);
  int band = m.material("mug_band", rgb255(220, 70, 60));
  int coffee = m.material("mug_coffee", rgb255(92, 56, 30), 0.0f, 0.6f);
  const float r = 420.0f, h = 950.0f;
  lathe(m, Frame::at(at), {{r, 0}, {r, h}, {r - 45.0f, h}, {r - 45.0f, h - 120.0f}}, 32, china, true, coffee);
  frustum(m, Frame::at(at + Vec3{0, 600.0f, 0}), r + 6.0f, r + 6.0f, 110.0f, 32, band);
  torus(m, Frame::at(at + Vec3{r + 150.0f, h * 0.5f, 0}).rotatedX(kPi / 2), 230.0f, 55.0f, 20, 8, china);
}

void toyBlocks(Mesh& m) {
  int red = m.material("block_red", rgb255(220, 50, 50));
  int blue = m.material("block_blue", rgb255(50, 100, 220));
  int yellow = m.material("block_yellow", rgb255(245, 200, 40));
  int green = m.material("block_green", rgb255(60, 170, 80));
  int orange = m.material("block_orange", rgb255(240, 130, 40));
  int purple = m.material("block_purple", rgb255(150, 80, 190));
  const float s = 450.0f;
  box(m, Frame::at(Vec3{2600, s / 2, -2400}), Vec3{s, s, s}, red);
  box(m, Frame::at(Vec3{3100, s / 2, -2400}), Vec3{s, s, s}, blue);
  box(m, Frame::at(Vec3{2600, s / 2, -2900}), Vec3{s, s, s}, yellow);
  box(m, Frame::at(Vec3{2850, s * 1.5f, -2650}).rotatedY(degrees(20)), Vec3{s, s, s}, green);
  box(m, Frame::at(Vec3{-2900, s / 2, -500}).rotatedY(degrees(-15)), Vec3{s, s, s}, orange);
  extrusion(m, Frame::at(Vec3{-2900, s, -500}).rotatedY(degrees(-15)), {{-s / 2, 0}, {s / 2, 0}, {0, 320}}, s, red);
  cylinder(m, Frame::at(Vec3{-2700, 0, 700}), 220.0f, 500.0f, 20, purple);
  // A small block on the crate's lid, for cover up there.
  box(m, Frame::at(Vec3{5150, 500 + 175, -5150}), Vec3{350, 350, 350}, yellow);
}

void obstacles(Mesh& m) {
  int pages = m.material("book_pages", rgb255(246, 240, 222));
  int atlas = m.material("book_blue", rgb255(40, 80, 170));
  int bookRed = m.material("book_red", rgb255(190, 40, 50));
  int bookGreen = m.material("book_green", rgb255(40, 140, 90));
  int bookYellow = m.material("book_yellow", rgb255(230, 180, 50));
  int bookPurple = m.material("book_purple", rgb255(110, 60, 150));
  int plank = m.material("ramp_plank", rgb255(232, 196, 120));
  int crate = m.material("crate_wood", rgb255(176, 120, 70));
  int slat = m.material("crate_slat", rgb255(140, 92, 50));
  int eraser = m.material("eraser", rgb255(250, 250, 250));
  int sleeve = m.material("eraser_sleeve", rgb255(60, 110, 200));

  // Platform A: a big atlas, 300 high, with ramp A up its +x side.
  book(m, Vec3{-4300, 0, 3900}, Vec3{2600, 300, 2000}, 0.0f, atlas, pages);
  rampAlongX(m, -2000.0f, -3000.0f, 300.0f, 3900.0f, 900.0f, plank);

  // Platform B: a wooden crate, 500 high, with ramp B up its -x side.
  box(m, Frame::at(Vec3{4400, 250, -4400}), Vec3{2200, 500, 2200}, crate);
  for (int i = -1; i <= 1; ++i) {
    box(m, Frame::at(Vec3{4400 + float(i) * 700.0f, 250, -4400 - 1110}), Vec3{200, 500, 20}, slat);
    box(m, Frame::at(Vec3{4400 + 1110, 250, -4400 + float(i) * 700.0f}), Vec3{20, 500, 200}, slat);
  }
  rampAlongX(m, 1800.0f, 3300.0f, 500.0f, -4400.0f, 900.0f, plank);

  // A stack of three books and two single books.
  book(m, Vec3{-4300, 0, -4000}, Vec3{1800, 180, 1300}, degrees(5), bookRed, pages);
  book(m, Vec3{-4300, 180, -4000}, Vec3{1600, 160, 1200}, degrees(-8), bookGreen, pages);
  book(m, Vec3{-4300, 340, -4000}, Vec3{1400, 150, 1000}, degrees(12), bookYellow, pages);
  book(m, Vec3{500, 0, -5600}, Vec3{1600, 120, 1100}, degrees(20), bookPurple, pages);

  mug(m, Vec3{5300, 0, 1300});
  pencil(m, Vec3{-5600, 0, -2000}, Vec3{0, 0, 1}, 2600.0f, m.material("pencil_yellow", rgb255(250, 200, 40)));
  pencil(m, Vec3{-1500, 0, -2700}, Vec3{1, 0, 0}, 2400.0f, m.material("pencil_red", rgb255(210, 50, 60)));
  toyBlocks(m);

  // An eraser in its sleeve.
  box(m, Frame::at(Vec3{-1200, 125, 5200}).rotatedY(degrees(-30)), Vec3{700, 250, 350}, eraser);
  box(m, Frame::at(Vec3{-1200, 125, 5200}).rotatedY(degrees(-30)).moved(Vec3{-100, 0, 0}), Vec3{380, 262, 362},
      sleeve);
}

}  // namespace

Mesh buildStage() {
  Mesh m;
  tableAndRim(m);
  obstacles(m);
  room(m);
  return m;
}

// An open orange frame over the spawn point: four posts and eight edges.
Mesh buildOrangeBox() {
  Mesh m;
  int orange = m.material("frame_orange", rgb255(255, 140, 20), 0.3f);
  const float w = 400.0f, h = 600.0f, t = 24.0f;
  for (int sx : {-1, 1})
    for (int sz : {-1, 1}) box(m, Frame::at(Vec3{float(sx) * w, h / 2, float(sz) * w}), Vec3{t, h, t}, orange);
  for (float y : {t / 2, h - t / 2})
    for (int s : {-1, 1}) {
      box(m, Frame::at(Vec3{float(s) * w, y, 0}), Vec3{t, t, 2 * w - t}, orange);
      box(m, Frame::at(Vec3{0, y, float(s) * w}), Vec3{2 * w - t, t, t}, orange);
    }
  return m;
}

}  // namespace assetgen
