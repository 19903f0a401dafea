/*
 * Turns the text notation into sound. melody and drums parse their strings, render each note or
 * hit through the synthesiser, and add it into one stereo buffer at the frame for its step. Step
 * times are rounded from the absolute step, and the noise-based drums draw from one shared
 * generator. closeLoop folds and cuts the buffer, so it belongs after every part is written.
 */
#include "audio/sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace assetgen {
namespace {

float parseNote(const std::string& s) {
  // These are semitones above C for each letter. The MIDI number is 12 * (octave + 1) plus that
  // offset, so "a4" gives 69 and "c#5" gives 73.
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  // Any token not starting with a lowercase a to g aborts the run, with the token printed.
  if (s.empty() || s[0] < 'a' || s[0] > 'g') {
    std::fprintf(stderr, "assetgen: bad note '%s'\n", s.c_str());
    std::abort();
  }
  int n = base[s[0] - 'a'];
  size_t i = 1;
  if (i < s.size() && s[i] == '#') { ++n; ++i; }
  int octave = std::atoi(s.c_str() + i);
  return float(12 * (octave + 1) + n);
}

}  // namespace

// A step is a sixteenth note, 60 / bpm / 4 seconds. At 140 bpm that is 4725 frames, so 320 steps
// need 1,512,000 frames plus the tail.
Song::Song(float bpm, int steps, float tail)
    : stepSeconds_(60.0f / bpm / 4.0f), steps_(steps), out_(size_t(float(steps) * (60.0f / bpm / 4.0f) * kRate + tail * kRate)) {}

// Rounding each absolute step avoids drift: at 120 bpm a step is 5512.5 frames, so step 1 lands on
// 5513 and step 2 on 11025.
size_t Song::frameAt(double step) const { return size_t(std::llround(step * double(stepSeconds_) * kRate)); }

int Song::melody(Voice voice, const std::string& notes, int step, float gain, float pan, float legato) {
  std::istringstream in(notes);
  std::string tok;
  while (in >> tok) {
    int len = 1;
    size_t colon = tok.find(':');
    if (colon != std::string::npos) {
      len = std::atoi(tok.c_str() + colon + 1);
      tok = tok.substr(0, colon);
    }
    if (tok != "-") {
      std::istringstream chord(tok);
      std::string note;
      // Every note of a chord starts at the same frame. It is held for len steps scaled by legato,
      // and its release tail may ring past the next token.
      while (std::getline(chord, note, '+'))
        out_.add(renderNote(voice, parseNote(note), float(len) * stepSeconds_ * legato, 1.0f), frameAt(step), gain, pan);
    }
    // Rests advance time too.
    step += len;
  }
  return step;
}

void Song::drums(char instrument, const std::string& pattern, int step, int repeats, float gain, float pan) {
  for (int r = 0; r < repeats; ++r)
    for (size_t i = 0; i < pattern.size(); ++i) {
      char c = pattern[i];
      if (c == '.') continue;
      // 'x' plays at full velocity; any other non-rest character plays at 0.6.
      float vel = c == 'x' ? 1.0f : 0.6f;
      std::vector<float> hit;
      switch (instrument) {
        case 'k': hit = kick(vel); break;
        case 's': hit = snare(vel, noise_); break;
        case 'h': hit = hat(vel, false, noise_); break;
        case 'o': hit = hat(vel, true, noise_); break;
        // Any other instrument letter falls through to a clap.
        default: hit = clap(vel, noise_); break;
      }
      out_.add(hit, frameAt(double(step) + double(r) * double(pattern.size()) + double(i)), gain, pan);
    }
}

void Song::closeLoop(int loopStartStep) {
  size_t end = loopFrames(), start = frameAt(loopStartStep);
  // After an intro, the loop start also carries what the intro leaves
  // ringing: the loop's last 40 ms cross-fade into the intro's last 40 ms,
  // so the jump back lands where the first pass went on from.
  const size_t blend = std::min(start, size_t(0.04 * kRate));
  for (auto* ch : {&out_.left, &out_.right}) {
    // Every sample past the end is added back modulo the loop length, so a note ringing 100 frames
    // past the end lands 100 frames after the loop start. This needs end greater than start.
    for (size_t i = end; i < ch->size(); ++i) (*ch)[start + (i - end) % (end - start)] += (*ch)[i];
    ch->resize(end);
    for (size_t k = 0; k < blend; ++k) {
      // A raised cosine that reaches exactly 1 at the last k, so the final sample before the jump
      // equals the intro sample just before the loop start.
      const float w = 0.5f - 0.5f * std::cos(3.14159265f * float(k + 1) / float(blend));
      float& x = (*ch)[end - blend + k];
      x += w * ((*ch)[start - blend + k] - x);
    }
  }
}

}  // namespace assetgen
