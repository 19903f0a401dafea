// A small synthesiser: oscillators, envelopes, filters and a few instrument
// voices that render notes into float buffers at 44100 Hz. Noise comes from a
// fixed-seed generator, so every render is the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kRate = 44100;

struct Stereo {
  std::vector<float> left, right;
  explicit Stereo(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
  size_t frames() const { return left.size(); }
  // Adds a mono signal at `start` with a pan of -1 (left) .. 1 (right).
  void add(const std::vector<float>& mono, size_t start, float gain, float pan = 0.0f);
};

class Noise {
 public:
  explicit Noise(uint32_t seed = 0x9E3779B9u) : state_(seed) {}
  float next();  // -1..1
 private:
  uint32_t state_;
};

float midiToHz(float note);

// Anti-aliased oscillators; phase in cycles, advanced by the caller.
float saw(float phase, float dt);
float square(float phase, float dt, float width = 0.5f);
float triangle(float phase);

// One-pole lowpass and biquad filters keep their own state.
class OnePole {
 public:
  float lowpass(float x, float cutoffHz);
 private:
  float z_ = 0.0f;
};

class Biquad {
 public:
  enum class Kind { Lowpass, Bandpass, Highpass };
  void set(Kind kind, float hz, float q);
  float process(float x);
 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Attack / decay to sustain / release, in seconds; `length` is the held time.
float adsr(float t, float length, float attack, float decay, float sustain, float release);

// Instrument voices: each returns a mono note of `seconds` held time plus its tail.
enum class Voice { Bass, Lead, Pluck, Pad, Bell, Organ, Brass };
std::vector<float> renderNote(Voice voice, float midiNote, float seconds, float velocity);

// Drums.
std::vector<float> kick(float velocity);
std::vector<float> snare(float velocity, Noise& noise);
std::vector<float> hat(float velocity, bool open, Noise& noise);
std::vector<float> clap(float velocity, Noise& noise);

// Finishing: soft saturation, then scaling so the peak reaches `peak`.
void saturate(Stereo& s, float drive);
void normalise(Stereo& s, float peak);
void normalise(std::vector<float>& s, float peak);
void fade(std::vector<float>& s, float inSeconds, float outSeconds);

}  // namespace assetgen
