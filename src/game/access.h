// Access points to the three long-lived objects. main sets them once, right
// after building the objects; they never change afterwards.
#pragma once

namespace dv {

struct Game;
struct Player;
struct World;

Game& game();
Player& player();
World& world();

void setAccessPoints(Game* g, Player* p, World* w);

}  // namespace dv
