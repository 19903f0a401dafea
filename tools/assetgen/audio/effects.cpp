/*
 * Renders each of the game's sound effects as a mono float buffer at kRate samples a second, built
 * from the noise, filter, note and fade helpers of the synth. Each effect starts from a zeroed
 * buffer of fixed length, adds its layers into it sample by sample, and passes the result through
 * finish. The Noise seeds are fixed, so every run renders the same samples. boom is shared by the
 * three explosion sounds, with different pitch, decay and brightness.
 */
#include "audio/effects.h"

#include <cmath>

#include "audio/synth.h"

namespace assetgen {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// The length is truncated to whole samples and the buffer is all zeros, so the effects can add
// their layers with +=.
std::vector<float> silence(float seconds) { return std::vector<float>(size_t(seconds * float(kRate)), 0.0f); }
float timeOf(size_t i) { return float(i) / float(kRate); }

// A little compressed; the sound set then brings every effect to one loud
// level, so the quiet volumes the game uses still carry.
std::vector<float> finish(std::vector<float> s, float drive = 2.0f) {
  normalise(s, 1.0f);
  // Divides by tanh(drive) so a full-scale sample stays at ±1. With drive 2, a sample at 0.5
  // becomes tanh(1)/tanh(2) ≈ 0.79, so quieter parts rise toward the peaks.
  for (float& x : s) x = std::tanh(x * drive) / std::tanh(drive);
  return s;
}

// A falling sine boom with a noise burst over it.
void boom(std::vector<float>& s, size_t at, float startHz, float endHz, float decay, float noiseDecay, float lowpassHz,
          Noise& noise) {
  float phase = 0;
  OnePole lp;
  for (size_t i = at; i < s.size(); ++i) {
    float t = timeOf(i - at);
    // Pitch glides from startHz at t = 0 toward endHz with a time constant of 1/12 s. Phase is
    // accumulated per sample because sin(2π·hz·t) with a changing hz would jump.
    float hz = endHz + (startHz - endHz) * std::exp(-t * 12.0f);
    phase += hz / float(kRate);
    // The cutoff falls from lowpassHz + 200 toward 200 Hz, so the noise burst darkens as it fades.
    float n = lp.lowpass(noise.next(), lowpassHz * std::exp(-t * 2.0f) + 200.0f);
    s[i] += std::sin(kTwoPi * phase) * std::exp(-t * decay) + 1.6f * n * std::exp(-t * noiseDecay);
  }
}

}  // namespace

std::vector<float> deathBoom() {
  std::vector<float> s = silence(1.2f);
  Noise noise(11);
  boom(s, 0, 160.0f, 32.0f, 3.5f, 4.5f, 3000.0f, noise);
  // Crackle of debris.
  for (int k = 0; k < 14; ++k) {
    // Bursts start at 80 ms and then every 60 ms, with the last at 0.86 s. Each lasts up to 400
    // samples and is weaker for higher k; the bound check stops them at the buffer's end.
    size_t at = size_t((0.08f + 0.06f * float(k)) * float(kRate));
    for (size_t i = 0; i < 400 && at + i < s.size(); ++i) s[at + i] += noise.next() * 0.5f * std::exp(-float(i) / 60.0f) * (1.0f - float(k) / 14.0f);
  }
  fade(s, 0.0f, 0.15f);
  return finish(s);
}

std::vector<float> gunBurst() {
  const int shots = 20;
  const size_t period = size_t(kRate) / 10;  // 100 ms, six frames at 60 per second
  std::vector<float> s(period * shots, 0.0f);
  Noise noise(23);
  for (int k = 0; k < shots; ++k) {
    float phase = 0;
    Biquad bp;
    bp.set(Biquad::Kind::Bandpass, 1800.0f, 0.9f);
    for (size_t i = 0; i < size_t(0.07f * float(kRate)); ++i) {
      float t = timeOf(i);
      phase += (180.0f + 900.0f * std::exp(-t * 60.0f)) / float(kRate);
      float tone = square(phase - std::floor(phase), 0.02f) * std::exp(-t * 55.0f);
      float crack = bp.process(noise.next()) * std::exp(-t * 90.0f);
      // A shot lasts 70 ms, less than its 100 ms slot, so the index stays inside its own slot.
      s[(size_t(k) * period + i) % s.size()] += 0.5f * tone + 1.4f * crack;
    }
  }
  return finish(s, 1.6f);
}

// The steady part repeats every 2 s exactly: every frequency is a multiple of
// 0.5 Hz and the track clicks come every 80 ms. The first 300 ms fade it in,
// so the file loops from 300 ms without a seam.
std::vector<float> engineLoop() {
  const float period = 2.0f;
  const size_t lead = size_t(kEngineLoopStartSeconds * float(kRate)), n = size_t(period * float(kRate));
  std::vector<float> loop(n, 0.0f);
  Noise noise(37);
  const float phases[8] = {0.1f, 0.7f, 0.3f, 0.9f, 0.5f, 0.2f, 0.8f, 0.4f};
  for (size_t i = 0; i < n; ++i) {
    float t = timeOf(i), x = 0;
    // The harmonics of 48 Hz fall as 1/h. The fixed phases keep them from peaking together.
    for (int h = 1; h <= 8; ++h) x += std::sin(kTwoPi * (48.0f * float(h) * t + phases[h - 1])) / float(h);
    loop[i] = x * (1.0f + 0.35f * std::sin(kTwoPi * 12.5f * t)) * 0.5f;
  }
  for (int k = 0; k < 25; ++k) {
    // The 25 clicks are spaced n/25 samples apart. A click's tail past the end wraps to the loop's
    // start, so the seam has the same clicks as the rest of the loop.
    size_t at = size_t(k) * n / 25;
    OnePole lp;
    for (size_t i = 0; i < 1500; ++i)
      loop[(at + i) % n] += lp.lowpass(noise.next(), 2500.0f) * 0.9f * std::exp(-float(i) / 250.0f);
  }
  std::vector<float> s(lead + n);
  for (size_t i = 0; i < s.size(); ++i) {
    // This reads (i − lead) mod n, with n added first because size_t cannot go negative. With a
    // 0.3 s lead in a 2 s loop, i = 0 reads the loop's last 300 ms, and i = lead reads loop[0].
    size_t j = (i + n - lead % n) % n;  // the loop's start lands at `lead`
    // The intro rises from a quarter of full level at the first sample to full level at lead.
    float ramp = i < lead ? 0.25f + 0.75f * float(i) / float(lead) : 1.0f;
    s[i] = loop[j] * ramp;
  }
  return finish(s, 1.5f);
}

std::vector<float> throwWhoosh() {
  std::vector<float> s = silence(0.45f);
  Noise noise(41);
  Biquad bp;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    // The bandpass centre is recomputed every 32 samples, rising from 500 Hz to 3100 Hz over the
    // 0.45 s.
    if ((i & 31) == 0) bp.set(Biquad::Kind::Bandpass, 500.0f + 2600.0f * t / 0.45f, 1.4f);
    // The squared sine envelope is zero at both ends and peaks mid-whoosh.
    float env = std::sin(3.14159f * std::min(1.0f, t / 0.45f));
    s[i] = bp.process(noise.next()) * env * env;
    s[i] += std::sin(kTwoPi * 90.0f * t) * std::exp(-t * 30.0f) * 0.5f;  // the throw
  }
  return finish(s);
}

std::vector<float> hitTick() {
  std::vector<float> s = silence(0.06f);
  Noise noise(53);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    s[i] = std::sin(kTwoPi * 1900.0f * t) * std::exp(-t * 90.0f) + 0.6f * noise.next() * std::exp(-t * 400.0f);
  }
  fade(s, 0.0f, 0.01f);
  return finish(s, 1.5f);
}

std::vector<float> bombBlast() {
  std::vector<float> s = silence(2.2f);
  Noise noise(67);
  boom(s, 0, 120.0f, 30.0f, 4.0f, 5.0f, 4000.0f, noise);
  // The gas hiss that follows.
  Biquad hp;
  hp.set(Biquad::Kind::Highpass, 2500.0f, 0.7f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    float env = std::min(1.0f, t / 0.15f) * std::exp(-t * 1.6f);
    s[i] += hp.process(noise.next()) * 0.7f * env;
  }
  fade(s, 0.0f, 0.3f);
  return finish(s);
}

std::vector<float> missileLaunch() {
  std::vector<float> s = silence(0.9f);
  Noise noise(71);
  Biquad bp;
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    if ((i & 31) == 0) bp.set(Biquad::Kind::Bandpass, 800.0f + 3000.0f * t, 1.0f);
    float env = std::min(1.0f, t / 0.05f) * std::exp(-t * 2.5f);
    phase += (300.0f + 900.0f * t) / float(kRate);
    s[i] = bp.process(noise.next()) * env + 0.25f * std::sin(kTwoPi * phase) * env;
  }
  fade(s, 0.0f, 0.1f);
  return finish(s);
}

std::vector<float> shortBlast() {
  std::vector<float> s = silence(0.7f);
  Noise noise(79);
  boom(s, 0, 200.0f, 45.0f, 7.0f, 8.0f, 5000.0f, noise);
  fade(s, 0.0f, 0.1f);
  return finish(s);
}

std::vector<float> needleWarning() {
  std::vector<float> s = silence(0.6f);
  Noise noise(83);
  for (float start : {0.0f, 0.13f}) {
    size_t at = size_t(start * float(kRate));
    for (size_t i = at; i < s.size(); ++i) {
      float t = timeOf(i - at);
      // FM at a 1.41 frequency ratio with a decaying index gives each chirp a metallic start that
      // settles to a pure 2200 Hz tone.
      float mod = 2.5f * std::sin(kTwoPi * 2200.0f * 1.41f * t) * std::exp(-t * 8.0f);
      s[i] += std::sin(kTwoPi * 2200.0f * t + mod) * std::exp(-t * 9.0f);
    }
  }
  Biquad hp;
  hp.set(Biquad::Kind::Highpass, 6000.0f, 0.7f);
  for (size_t i = 0; i < s.size(); ++i) s[i] += hp.process(noise.next()) * 0.5f * std::exp(-timeOf(i) * 12.0f);
  fade(s, 0.0f, 0.05f);
  return finish(s);
}

std::vector<float> itemChime() {
  std::vector<float> s = silence(0.7f);
  const float notes[4] = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (int k = 0; k < 4; ++k) {
    std::vector<float> n = renderNote(Voice::Bell, notes[k], 0.1f, 1.0f);
    // The notes start 55 ms apart, and each is cut off where the 0.7 s buffer ends.
    size_t at = size_t(0.055f * float(k) * float(kRate));
    for (size_t i = 0; i < n.size() && at + i < s.size(); ++i) s[at + i] += n[i];
  }
  fade(s, 0.0f, 0.1f);
  return finish(s, 1.5f);
}

}  // namespace assetgen
