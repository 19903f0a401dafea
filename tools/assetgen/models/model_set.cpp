// Every model file of the set, by the names the game loads.
#include <cstdio>

#include "asset_set.h"
#include "image/room_pictures.h"
#include "mesh/mqo_writer.h"
#include "models/models.h"

namespace assetgen {
namespace {

// Turns a mesh into MQO text under model/NAME.mqo, passing the same name to writeMqo; each call
// appends one entry, so the call order below is the set's order.
void mqo(AssetSet& set, const std::string& name, const Mesh& mesh) {
  set.push_back({"model/" + name + ".mqo", writeMqo(mesh, name)});
}

}  // namespace

void addModels(AssetSet& set) {
  mqo(set, "table_BIG", buildStage());
  addRoomPictures(set);
  mqo(set, "orangebox", buildOrangeBox());
  mqo(set, "tankhead", buildTankHead());
  mqo(set, "tankbody", buildTankBody());
  mqo(set, "MyBullet", buildPlayerShot());
  mqo(set, "BombShell", buildBombShell());
  // Gas frames 1 to 18 become c_gass01 to c_gass18: %02d zero-pads, and 16 bytes holds the longest
  // name with its terminator.
  for (int i = 1; i <= 18; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "c_gass%02d", i);
    mqo(set, name, buildGasCloud(i));
  }
  mqo(set, "g_00", buildChaser(ChaserColour::Green));
  mqo(set, "b_00", buildChaser(ChaserColour::Blue));
  mqo(set, "r_00", buildChaser(ChaserColour::Red));
  // The apple skips writeMqo because its builder returns finished file text, and its motions
  // apple000 to apple002 map to indices 0 to 2.
  set.push_back({"model/apple.pmd", buildApplePmd()});
  for (int i = 0; i < 3; ++i) set.push_back({"model/apple00" + std::to_string(i) + ".vmd", buildAppleMotion(i)});
  mqo(set, "MissileTank", buildMissileTank(false));
  mqo(set, "MissileTankOpen", buildMissileTank(true));
  mqo(set, "orange", buildOrange());
  mqo(set, "kabutan", buildBeetle(true));
  mqo(set, "F_kabutan", buildBeetle(false));
  mqo(set, "Missile", buildMissile());
  mqo(set, "target", buildTargetMarker());
  mqo(set, "Cannon", buildCannonBall());
  mqo(set, "mine", buildMine());
  mqo(set, "needle", buildNeedles());
  mqo(set, "Explode", buildExplosion());
  // Tiers 0, 1 and 2 give coins 100, 120 and 150 across for L, M and H.
  mqo(set, "score_L", buildScoreCoin(0));
  mqo(set, "score_M", buildScoreCoin(1));
  mqo(set, "score_H", buildScoreCoin(2));
  mqo(set, "item_sHP", buildRepair(false));
  mqo(set, "item_HP", buildRepair(true));
  mqo(set, "item_sCHARGE", buildCharge(false));
  mqo(set, "item_CHARGE", buildCharge(true));
  // These file names are the ones the game loads, so the rapid-fire and trap meshes go under them.
  mqo(set, "item_scoreUP", buildRapidFire());
  mqo(set, "item_speedUP", buildTrapItem());
}

}  // namespace assetgen
