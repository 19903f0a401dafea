#include "audio/loudness.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace assetgen {
namespace {

constexpr size_t kBlock = kRate / 100;  // 10 ms
constexpr float kGateDb = 20.0f;

// Mean squares of the 10 ms blocks of one or two channels.
std::vector<double> blockPowers(const std::vector<const std::vector<float>*>& channels) {
  const size_t n = channels.front()->size();
  std::vector<double> powers;
  for (size_t at = 0; at < n; at += kBlock) {
    const size_t end = std::min(n, at + kBlock);
    double sum = 0;
    for (const auto* ch : channels)
      for (size_t i = at; i < end; ++i) sum += double((*ch)[i]) * double((*ch)[i]);
    powers.push_back(sum / double((end - at) * channels.size()));
  }
  return powers;
}

float gatedDb(const std::vector<double>& powers) {
  const double loudest = *std::max_element(powers.begin(), powers.end());
  const double gate = loudest * std::pow(10.0, -kGateDb / 10.0);
  double sum = 0;
  size_t count = 0;
  for (double p : powers)
    if (p >= gate) {
      sum += p;
      ++count;
    }
  return float(10.0 * std::log10(std::max(sum / double(count), 1e-20)));
}

// Below the knee the signal passes unchanged; above it the peaks bend
// smoothly toward the ceiling and never reach it.
float softLimit(float x, float ceiling) {
  const float knee = 0.6f * ceiling, room = ceiling - knee;
  const float a = std::fabs(x);
  if (a <= knee) return x;
  return std::copysign(knee + room * std::tanh((a - knee) / room), x);
}

// One gain for the whole sound, found by a few rounds from the dry signal:
// the limiter takes a little of the level, so each round corrects for it.
using Channels = std::vector<std::vector<float>>;

float channelsDb(const Channels& c) {
  std::vector<const std::vector<float>*> pointers;
  for (const auto& ch : c) pointers.push_back(&ch);
  return gatedDb(blockPowers(pointers));
}

void levelChannels(Channels& channels, float levelDb, float ceiling) {
  const Channels dry = channels;
  float gain = 1.0f;
  for (int round = 0; round < 8; ++round) {
    gain *= std::pow(10.0f, (levelDb - channelsDb(channels)) / 20.0f);
    for (size_t c = 0; c < channels.size(); ++c)
      for (size_t i = 0; i < channels[c].size(); ++i) channels[c][i] = softLimit(dry[c][i] * gain, ceiling);
  }
}

}  // namespace

float activeRmsDb(const std::vector<float>& mono) { return gatedDb(blockPowers({&mono})); }
float activeRmsDb(const Stereo& s) { return gatedDb(blockPowers({&s.left, &s.right})); }

void level(std::vector<float>& mono, float levelDb, float ceiling) {
  Channels channels{std::move(mono)};
  levelChannels(channels, levelDb, ceiling);
  mono = std::move(channels[0]);
}

void level(Stereo& s, float levelDb, float ceiling) {
  Channels channels{std::move(s.left), std::move(s.right)};
  levelChannels(channels, levelDb, ceiling);
  s.left = std::move(channels[0]);
  s.right = std::move(channels[1]);
}

}  // namespace assetgen
