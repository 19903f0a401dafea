// Every sound of the set: music in stereo at 160 kbit/s, effects in mono.
#include "asset_set.h"
#include "audio/effects.h"
#include "audio/mp3_encoder.h"
#include "audio/music.h"

namespace assetgen {

void addSounds(AssetSet& set) {
  const int musicKbps = 160, effectKbps = 128;
  set.push_back({"sound/brute.mp3", encodeMp3(titleMusic(), musicKbps)});
  set.push_back({"sound/eat_it_fun.mp3", encodeMp3(playMusic(), musicKbps)});
  set.push_back({"sound/clap.mp3", encodeMp3(clearMusic(), musicKbps)});
  set.push_back({"sound/luna.mp3", encodeMp3(gameOverMusic(), musicKbps)});
  set.push_back({"sound/death.mp3", encodeMp3Mono(deathBoom(), effectKbps)});
  set.push_back({"sound/shoot.mp3", encodeMp3Mono(gunBurst(), effectKbps)});
  set.push_back({"sound/wheel.mp3", encodeMp3Mono(engineLoop(), effectKbps)});
  set.push_back({"sound/bomb.mp3", encodeMp3Mono(throwWhoosh(), effectKbps)});
  set.push_back({"sound/hit.mp3", encodeMp3Mono(hitTick(), effectKbps)});
  set.push_back({"sound/bombexp.mp3", encodeMp3Mono(bombBlast(), effectKbps)});
  set.push_back({"sound/missile.mp3", encodeMp3Mono(missileLaunch(), effectKbps)});
  set.push_back({"sound/explode.mp3", encodeMp3Mono(shortBlast(), effectKbps)});
  set.push_back({"sound/needle.mp3", encodeMp3Mono(needleWarning(), effectKbps)});
  set.push_back({"sound/item.mp3", encodeMp3Mono(itemChime(), effectKbps)});
}

}  // namespace assetgen
