// The level every sound of the set is brought to. Loudness is the "active
// RMS": the RMS over the 10 ms blocks that come within 20 dB of the loudest
// block, so a short tick and a steady engine are compared by what a player
// hears of them, not by their silences. The peak stays under a ceiling with
// room for what MP3 encoding adds, below -1 dBFS once decoded.
#pragma once

#include <vector>

#include "audio/synth.h"

namespace assetgen {

constexpr float kEffectLevelDb = -11.0f;  // active RMS of every effect
constexpr float kMusicLevelDb = -12.0f;   // ... and of every piece of music
constexpr float kPeakCeiling = 0.80f;     // about -1.9 dBFS before encoding
constexpr float kDecodedPeakLimit = 0.89f;  // -1 dBFS

// Active RMS in dB full scale; stereo takes both channels together.
float activeRmsDb(const std::vector<float>& mono);
float activeRmsDb(const Stereo& s);

// Scales to the level and rounds the peaks off softly under the ceiling.
void level(std::vector<float>& mono, float levelDb, float ceiling = kPeakCeiling);
void level(Stereo& s, float levelDb, float ceiling = kPeakCeiling);

}  // namespace assetgen
