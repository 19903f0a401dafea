// Every sound of the set: music in stereo at 160 kbit/s, effects in mono,
// each brought to its level (audio/loudness.h).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "asset_set.h"
#include "audio/effects.h"
#include "audio/loudness.h"
#include "audio/mp3_encoder.h"
#include "audio/music.h"
#include "platform/core/audio/mp3_decoder.h"

namespace assetgen {
namespace {

float decodedPeak(const std::string& mp3) {
  pf::PcmBuffer pcm;
  std::string error;
  if (!pf::decodeMp3Memory(reinterpret_cast<const uint8_t*>(mp3.data()), mp3.size(), pcm, error)) return 1e9f;
  float peak = 0;
  for (float x : pcm.samples) peak = std::max(peak, std::fabs(x));
  return peak;
}

// Levels and encodes, then decodes the file as the game will: MP3 adds to
// sharp peaks, so a sound that comes back above -1 dBFS is limited under a
// lower ceiling, at the same level, and encoded again.
template <typename Pcm, typename Encode>
std::string levelled(const Pcm& dry, float levelDb, Encode encode) {
  float ceiling = kPeakCeiling;
  std::string mp3;
  for (int round = 0; round < 6; ++round) {
    Pcm pcm = dry;
    level(pcm, levelDb, ceiling);
    mp3 = encode(pcm);
    const float peak = decodedPeak(mp3);
    if (peak <= kDecodedPeakLimit) break;
    ceiling *= 0.97f * kDecodedPeakLimit / peak;
  }
  return mp3;
}

std::string music(const Stereo& pcm) {
  return levelled(pcm, kMusicLevelDb, [](const Stereo& p) { return encodeMp3(p, 160); });
}

std::string effect(const std::vector<float>& pcm) {
  return levelled(pcm, kEffectLevelDb, [](const std::vector<float>& p) { return encodeMp3Mono(p, 128); });
}

}  // namespace

void addSounds(AssetSet& set) {
  set.push_back({"sound/brute.mp3", music(titleMusic())});
  set.push_back({"sound/eat_it_fun.mp3", music(playMusic())});
  set.push_back({"sound/clap.mp3", music(clearMusic())});
  set.push_back({"sound/luna.mp3", music(gameOverMusic())});
  set.push_back({"sound/death.mp3", effect(deathBoom())});
  set.push_back({"sound/shoot.mp3", effect(gunBurst())});
  set.push_back({"sound/wheel.mp3", effect(engineLoop())});
  set.push_back({"sound/bomb.mp3", effect(throwWhoosh())});
  set.push_back({"sound/hit.mp3", effect(hitTick())});
  set.push_back({"sound/bombexp.mp3", effect(bombBlast())});
  set.push_back({"sound/missile.mp3", effect(missileLaunch())});
  set.push_back({"sound/explode.mp3", effect(shortBlast())});
  set.push_back({"sound/needle.mp3", effect(needleWarning())});
  set.push_back({"sound/item.mp3", effect(itemChime())});
}

}  // namespace assetgen
