/*
 * Provides the building blocks that songs and effects combine: oscillators, a one-pole and a
 * biquad filter, an ADSR envelope, voice and drum renderers that return mono buffers, and passes
 * over whole buffers. Oscillator phases run in cycles from 0 to 1, and the caller advances them by
 * dt, the frequency over the sample rate. Each renderer allocates its own output; Stereo::add sums
 * those buffers into a shared one.
 */
#include "audio/synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {
constexpr float kTwoPi = 6.28318530718f;

// Band-limited step correction (polyBLEP) for the saw and square.
float blep(float t, float dt) {
  // Smooths the jump of a waveform that wraps at phase 0. The polynomial correction acts only
  // within one sample dt on either side of the wrap and is zero elsewhere.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

float frac(float x) { return x - std::floor(x); }

// Negative durations give an empty buffer.
size_t frames(float seconds) { return size_t(std::max(0.0f, seconds) * float(kRate)); }
}  // namespace

void Stereo::add(const std::vector<float>& mono, size_t start, float gain, float pan) {
  // Constant-power pan: at 0 both sides get gain * 0.707, and at 1 left gets 0 and right the full
  // gain, so summed power stays level.
  float gl = gain * std::sqrt(0.5f * (1.0f - pan)), gr = gain * std::sqrt(0.5f * (1.0f + pan));
  // Samples that would fall past the buffer end are dropped.
  for (size_t i = 0; i < mono.size() && start + i < left.size(); ++i) {
    left[start + i] += mono[i] * gl;
    right[start + i] += mono[i] * gr;
  }
}

float Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // A xorshift step. The top 24 bits divided by 2^23 give 0 to just under 2, shifted to -1 to just
  // under 1.
  return float(state_ >> 8) / float(1u << 23) - 1.0f;
}

// Note 69 is 440 Hz and each 12 notes double it, so 81 gives 880 Hz.
float midiToHz(float n) { return 440.0f * std::pow(2.0f, (n - 69.0f) / 12.0f); }

float saw(float p, float dt) { return 2.0f * p - 1.0f - blep(p, dt); }

float square(float p, float dt, float w) {
  float v = p < w ? 1.0f : -1.0f;
  // The edge at phase 0 rises and the one at w falls; shifting the phase by 1 - w moves the
  // falling edge to the wrap point that blep expects.
  return v + blep(p, dt) - blep(frac(p + 1.0f - w), dt);
}

// Runs from 1 at phase 0 down to -1 at 0.5 and back up.
float triangle(float p) { return 4.0f * std::fabs(p - 0.5f) - 1.0f; }

float OnePole::lowpass(float x, float hz) {
  // The smoothing factor comes from the cutoff; a higher cutoff follows the input faster.
  float a = 1.0f - std::exp(-kTwoPi * hz / float(kRate));
  z_ += a * (x - z_);
  return z_;
}

void Biquad::set(Kind kind, float hz, float q) {
  // The frequency is clamped to 20 Hz..20 kHz, then the bilinear lowpass, bandpass or highpass
  // coefficients are formed, with q setting the resonance.
  float w = kTwoPi * std::clamp(hz, 20.0f, 20000.0f) / float(kRate);
  float alpha = std::sin(w) / (2.0f * q), c = std::cos(w), a0 = 1.0f + alpha;
  switch (kind) {
    case Kind::Lowpass: b0_ = (1 - c) / 2; b1_ = 1 - c; b2_ = (1 - c) / 2; break;
    case Kind::Bandpass: b0_ = alpha; b1_ = 0; b2_ = -alpha; break;
    case Kind::Highpass: b0_ = (1 + c) / 2; b1_ = -(1 + c); b2_ = (1 + c) / 2; break;
  }
  // Every coefficient is divided by a0, so process needs no division per sample.
  b0_ /= a0; b1_ /= a0; b2_ /= a0;
  a1_ = -2.0f * c / a0;
  a2_ = (1.0f - alpha) / a0;
}

float Biquad::process(float x) {
  // Transposed direct form, with two state values carried between calls.
  float y = b0_ * x + z1_;
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return y;
}

float adsr(float t, float len, float a, float d, float s, float r) {
  auto held = [&](float u) {
    if (u < a) return u / a;
    // With a decay of 0 this branch is never reached, so it never divides by zero.
    if (u < a + d) return 1.0f - (1.0f - s) * (u - a) / d;
    return s;
  };
  if (t < len) return held(t);
  // The release starts from whatever level the note had at that moment, even mid-attack, and falls
  // linearly to 0 over r.
  float end = held(len);
  return t < len + r ? end * (1.0f - (t - len) / r) : 0.0f;
}

std::vector<float> renderNote(Voice v, float note, float sec, float vel) {
  float hz = midiToHz(note), dt = hz / float(kRate);
  float release = v == Voice::Pad ? 0.8f : v == Voice::Bell ? 1.2f : v == Voice::Pluck ? 0.25f : 0.08f;
  if (v == Voice::Bell) release = 1.2f;
  // The buffer covers the held time plus the voice's release, so notes ring past their length.
  std::vector<float> out(frames(sec + release));
  Biquad filter;
  float p1 = 0, p2 = 0, p3 = 0, pm = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = float(i) / float(kRate), x = 0;
    switch (v) {
      case Voice::Bass: {
        float env = adsr(t, sec, 0.005f, 0.12f, 0.6f, release);
        // Filter coefficients are refreshed every 32 samples, often enough to follow the cutoff
        // sweep at lower cost.
        if ((i & 31) == 0) filter.set(Biquad::Kind::Lowpass, 250.0f + 1800.0f * std::exp(-t * 14.0f), 1.2f);
        x = filter.process(0.7f * saw(p1, dt) + 0.5f * square(p2, dt * 0.5f)) * env;
        p2 = frac(p2 + dt * 0.5f);
        break;
      }
      case Voice::Lead: {
        float vib = 1.0f + 0.004f * std::sin(kTwoPi * 5.5f * t) * std::min(1.0f, t * 3.0f);
        float env = adsr(t, sec, 0.01f, 0.1f, 0.75f, release);
        if ((i & 31) == 0) filter.set(Biquad::Kind::Lowpass, 3200.0f, 0.9f);
        x = filter.process(0.6f * square(p1, dt * vib, 0.3f) + 0.4f * saw(p2, dt * 1.003f)) * env;
        // p1 also gets the common dt at the end of the loop, so subtracting it here leaves a net
        // step of dt * vib.
        p1 = frac(p1 + dt * vib - dt);
        p2 = frac(p2 + dt * 1.003f);
        break;
      }
      case Voice::Pluck: {
        float env = std::exp(-t * 9.0f) * adsr(t, sec, 0.002f, 0.0f, 1.0f, release);
        if ((i & 31) == 0) filter.set(Biquad::Kind::Lowpass, 600.0f + 5000.0f * std::exp(-t * 20.0f), 1.0f);
        x = filter.process(saw(p1, dt) * 0.7f + square(p2, dt * 2.0f) * 0.2f) * env;
        p2 = frac(p2 + dt * 2.0f);
        break;
      }
      case Voice::Pad: {
        float env = adsr(t, sec, 0.35f, 0.5f, 0.8f, release);
        if ((i & 31) == 0) filter.set(Biquad::Kind::Lowpass, 1400.0f, 0.7f);
        x = filter.process(saw(p1, dt * 0.997f) + saw(p2, dt * 1.004f) + 0.5f * saw(p3, dt * 0.5f)) * 0.4f * env;
        // After the shared advance the net step is 0.997 dt, against 1.004 dt for p2, so the two
        // saws beat slowly.
        p1 = frac(p1 + dt * 0.997f - dt);
        p2 = frac(p2 + dt * 1.004f);
        p3 = frac(p3 + dt * 0.5f);
        break;
      }
      case Voice::Bell: {
        float env = std::exp(-t * 2.2f);
        // Frequency modulation from a sine at 3.5 times the note, whose depth fades faster than
        // the tone.
        float mod = std::sin(kTwoPi * pm) * 2.2f * std::exp(-t * 4.0f);
        // The tone ignores the held time and decays on its own; the ramp over the first 2.5 ms
        // avoids a click.
        x = std::sin(kTwoPi * p1 + mod) * env * std::min(1.0f, t * 400.0f);
        pm = frac(pm + dt * 3.5f);
        break;
      }
      case Voice::Organ: {
        float env = adsr(t, sec, 0.01f, 0.05f, 0.9f, release);
        // Harmonics 1, 2 and 4 all derive from p1.
        x = (std::sin(kTwoPi * p1) + 0.5f * std::sin(kTwoPi * frac(p1 * 2.0f)) + 0.25f * std::sin(kTwoPi * frac(p1 * 4.0f))) *
            0.55f * env;
        break;
      }
      case Voice::Brass: {
        float env = adsr(t, sec, 0.04f, 0.15f, 0.8f, release);
        // The cutoff opens from 700 to 3300 Hz over the first 125 ms.
        if ((i & 31) == 0) filter.set(Biquad::Kind::Lowpass, 700.0f + 2600.0f * std::min(1.0f, t * 8.0f), 1.0f);
        x = filter.process(saw(p1, dt) + 0.6f * saw(p2, dt * 1.006f)) * 0.6f * env;
        p2 = frac(p2 + dt * 1.006f);
        break;
      }
    }
    out[i] = x * vel;
    // The shared advance of the main phase, for every voice.
    p1 = frac(p1 + dt);
  }
  return out;
}

std::vector<float> kick(float vel) {
  std::vector<float> out(frames(0.35f));
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = float(i) / float(kRate);
    // The pitch drops from 165 Hz toward 45 Hz, and tanh squares off the sine.
    float hz = 45.0f + 120.0f * std::exp(-t * 30.0f);
    phase = frac(phase + hz / float(kRate));
    out[i] = std::tanh(2.0f * std::sin(kTwoPi * phase)) * std::exp(-t * 9.0f) * vel;
  }
  return out;
}

std::vector<float> snare(float vel, Noise& n) {
  std::vector<float> out(frames(0.25f));
  Biquad bp;
  bp.set(Biquad::Kind::Bandpass, 3000.0f, 0.6f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = float(i) / float(kRate);
    float tone = std::sin(kTwoPi * 190.0f * t) * std::exp(-t * 25.0f);
    // A 190 Hz body plus noise bandpassed around 3 kHz, each with its own decay.
    out[i] = (0.6f * tone + 1.2f * bp.process(n.next()) * std::exp(-t * 14.0f)) * vel;
  }
  return out;
}

std::vector<float> hat(float vel, bool open, Noise& n) {
  std::vector<float> out(frames(open ? 0.3f : 0.06f));
  Biquad hp;
  hp.set(Biquad::Kind::Highpass, 7000.0f, 0.7f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = float(i) / float(kRate);
    // Open hats decay at rate 10 over 0.3 s; closed ones decay at rate 60 over 0.06 s.
    out[i] = hp.process(n.next()) * std::exp(-t * (open ? 10.0f : 60.0f)) * vel;
  }
  return out;
}

std::vector<float> clap(float vel, Noise& n) {
  std::vector<float> out(frames(0.3f));
  Biquad bp;
  bp.set(Biquad::Kind::Bandpass, 1200.0f, 0.8f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = float(i) / float(kRate);
    // Three quick slaps, then a short room tail.
    float env = t < 0.03f ? std::exp(-std::fmod(t, 0.01f) * 300.0f) : std::exp(-(t - 0.03f) * 18.0f);
    out[i] = bp.process(n.next()) * env * 1.6f * vel;
  }
  return out;
}

// Dividing by tanh(drive) keeps ±1 at ±1; with a drive of 1.6, an input of 0.5 becomes about 0.72.
void saturate(Stereo& s, float drive) {
  for (auto* ch : {&s.left, &s.right})
    for (float& x : *ch) x = std::tanh(x * drive) / std::tanh(drive);
}

void normalise(Stereo& s, float peak) {
  // Starting from a tiny maximum keeps silence from dividing by zero, so a silent buffer stays
  // silent.
  float m = 1e-9f;
  for (auto* ch : {&s.left, &s.right})
    for (float x : *ch) m = std::max(m, std::fabs(x));
  for (auto* ch : {&s.left, &s.right})
    for (float& x : *ch) x *= peak / m;
}

void normalise(std::vector<float>& s, float peak) {
  float m = 1e-9f;
  for (float x : s) m = std::max(m, std::fabs(x));
  for (float& x : s) x *= peak / m;
}

void fade(std::vector<float>& s, float in, float out) {
  size_t a = frames(in), b = frames(out);
  for (size_t i = 0; i < a && i < s.size(); ++i) s[i] *= float(i) / float(a);
  // Index i counts from the end, so the last sample is scaled by 0.
  for (size_t i = 0; i < b && i < s.size(); ++i) s[s.size() - 1 - i] *= float(i) / float(b);
}

}  // namespace assetgen
