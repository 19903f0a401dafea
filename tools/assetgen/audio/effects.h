// The sound effects, rendered to mono PCM and normalised loud: the game plays
// them at small volumes (2 to 50 of 255).
#pragma once

#include <vector>

namespace assetgen {

std::vector<float> deathBoom();       // death.mp3, about 1 s
std::vector<float> gunBurst();        // shoot.mp3, 2 s of shots 100 ms apart, loops whole
std::vector<float> engineLoop();      // wheel.mp3, loops from 300 ms
std::vector<float> throwWhoosh();     // bomb.mp3
std::vector<float> hitTick();         // hit.mp3
std::vector<float> bombBlast();       // bombexp.mp3, blast and hiss
std::vector<float> missileLaunch();   // missile.mp3
std::vector<float> shortBlast();      // explode.mp3
std::vector<float> needleWarning();   // needle.mp3
std::vector<float> itemChime();       // item.mp3

constexpr float kEngineLoopStartSeconds = 0.3f;

}  // namespace assetgen
