// A step sequencer over the synthesiser: a song is a tempo and a stereo
// buffer; parts are written in a compact text notation and rendered in place.
//
// Melody notation: space-separated tokens "<note><octave>[:<steps>]", e.g.
// "a4:2 c5 e5:4"; "-" is a rest; "c4+e4+g4:8" is a chord. A step is a
// sixteenth note; the default length is one step.
// Drum notation: one character per step, "x" accent, "o" normal, "." rest.
#pragma once

#include <string>

#include "audio/synth.h"

namespace assetgen {

class Song {
 public:
  // `steps` of music plus `tailSeconds` of room for ringing notes.
  Song(float bpm, int steps, float tailSeconds = 2.0f);

  size_t frameAt(double step) const;
  size_t loopFrames() const { return frameAt(steps_); }

  // Renders a melody line starting at `step`; returns the step after it.
  int melody(Voice voice, const std::string& notes, int step, float gain, float pan = 0.0f, float legato = 0.9f);
  // Repeats a one-bar (or longer) drum pattern from `step` for `bars` repetitions.
  void drums(char instrument, const std::string& pattern, int step, int repeats, float gain, float pan = 0.0f);

  // Folds everything after the end back onto `loopStartStep`, so the loop
  // [loopStart, end) joins seamlessly, and cuts the buffer at the end.
  void closeLoop(int loopStartStep);
  Stereo& mix() { return out_; }

 private:
  float stepSeconds_;
  int steps_;
  Stereo out_;
  Noise noise_;
};

}  // namespace assetgen
