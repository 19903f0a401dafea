// Builders of every model of the asset set, one family per source file.
// Sizes, origins and facings are in the game's world space; each builder's
// comment says how the game places the model.
#pragma once

#include <string>
#include <vector>

#include "mesh/mesh.h"

namespace assetgen {

// stage.cpp
Mesh buildStage();
Mesh buildOrangeBox();

// tank.cpp
Mesh buildTankHead();
Mesh buildTankBody();

// player_weapons.cpp
Mesh buildPlayerShot();
Mesh buildBombShell();
Mesh buildGasCloud(int frame);  // 1..18

// enemies.cpp
enum class ChaserColour { Green, Blue, Red };
Mesh buildChaser(ChaserColour colour);
Mesh buildMissileTank(bool open);
Mesh buildOrange();
Mesh buildBeetle(bool horned);

// enemy_weapons.cpp
Mesh buildMissile();
Mesh buildTargetMarker();
Mesh buildCannonBall();
Mesh buildMine();
Mesh buildNeedles();
Mesh buildExplosion();

// items.cpp
Mesh buildScoreCoin(int tier);      // 0 bronze, 1 silver, 2 gold
Mesh buildRepair(bool large);
Mesh buildCharge(bool large);
Mesh buildRapidFire();
Mesh buildTrapItem();

// apple.cpp: the skinned apple and its three motions.
std::string buildApplePmd();
std::string buildAppleMotion(int index);  // 0 idle (60 frames), 1 alert (40), 2 chase (20)

}  // namespace assetgen
