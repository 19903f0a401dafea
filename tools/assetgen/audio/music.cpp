// The music: written in the sequencer's notation, one function per piece.
#include "audio/music.h"

#include "audio/sequencer.h"

namespace assetgen {
namespace {

constexpr int kBar = 16;  // steps per bar

// Folds the tail past the song's end onto the loop start before saturating, so overlapping notes
// are shaped together with what they land on. Every piece ends through here.
void finish(Song& song, int loopStartStep) {
  song.closeLoop(loopStartStep);
  saturate(song.mix(), 1.6f);
}

}  // namespace

// 140 bpm in A minor, 20 bars (34 s): groove, theme, a brighter answer.
Stereo titleMusic() {
  const int bars = 20;
  Song s(140.0f, bars * kBar);
  const char* roots[4] = {"a2", "f2", "c3", "g2"};
  const char* pads[4] = {"a3+c4+e4:16", "f3+a3+c4:16", "g3+c4+e4:16", "g3+b3+d4:16"};
  for (int b = 0; b < bars; ++b) {
    std::string r = roots[b % 4], up = r;
    // Raises the octave digit by one, so "a2" gives "a3"; this holds only for single-digit
    // octaves.
    up.back() = char(up.back() + 1);
    // Eight tokens of two steps fill exactly one 16-step bar.
    s.melody(Voice::Bass, r + ":2 " + r + ":2 " + up + ":2 " + r + ":2 " + r + ":2 " + up + ":2 " + r + ":2 " + up + ":2",
             b * kBar, 0.55f);
    // The pads enter from bar 2, after two bars of bass and drums alone.
    if (b >= 2) s.melody(Voice::Pad, pads[b % 4], b * kBar, 0.16f);
  }
  s.drums('k', "x...x...x...x...", 0, bars, 0.9f);
  // The snare starts at bar 2 and, with bars - 2 repeats, ends at bar 20 like the other parts.
  s.drums('s', "....x.......x...", 2 * kBar, bars - 2, 0.5f);
  s.drums('h', "o.o.o.o.o.o.o.o.", 0, bars, 0.18f, 0.3f);
  s.drums('o', "..x...x...x...x.", 4 * kBar, bars - 4, 0.12f, -0.3f);
  // Each theme is 64 steps, which is four bars. themeA plays bars 4 to 11 and themeB bars 12 to
  // 19, so the lead ends with the song.
  const std::string themeA =
      "e5:2 a5:2 c6:2 b5:2 a5:4 e5:4 f5:2 a5:2 c6:4 b5:2 a5:2 g5:4 "
      "e5:2 g5:2 c6:2 d6:2 e6:4 d6:2 c6:2 b5:4 g5:2 a5:2 b5:4 d6:4";
  const std::string themeB =
      "a5:3 a5:1 g5:2 a5:2 c6:4 a5:4 f5:4 a5:4 c6:4 f6:4 "
      "e6:3 d6:1 c6:2 d6:2 e6:4 g6:4 d6:8 b5:8";
  s.melody(Voice::Lead, themeA, 4 * kBar, 0.3f, 0.1f);
  s.melody(Voice::Lead, themeA, 8 * kBar, 0.3f, 0.1f);
  s.melody(Voice::Lead, themeB, 12 * kBar, 0.3f, 0.1f);
  s.melody(Voice::Lead, themeB, 16 * kBar, 0.3f, 0.1f);
  // Four one-step notes, repeated four times, fill a bar; the arpeggio follows the same four-bar
  // root cycle as the bass from bar 12.
  const char* arps[4] = {"a4 c5 e5 a5 ", "f4 a4 c5 f5 ", "c5 e5 g5 c6 ", "g4 b4 d5 g5 "};
  for (int b = 12; b < bars; ++b) {
    std::string bar;
    for (int k = 0; k < 4; ++k) bar += arps[b % 4];
    s.melody(Voice::Pluck, bar, b * kBar, 0.16f, -0.4f);
  }
  finish(s, 0);
  return s.mix();
}

// 120 bpm in C major: 4 bars of intro (exactly 8 s), then 16 bars (32 s)
// that loop back to 8 s.
Stereo playMusic() {
  const int intro = 4, loop = 16, bars = intro + loop;
  // At 120 bpm a step lasts 0.125 s and a bar 2 s, so the intro ends at 8 s and the 20 bars last
  // 40 s before the tail.
  Song s(120.0f, bars * kBar);
  const char* roots[4] = {"c3", "a2", "f2", "g2"};
  const char* fifths[4] = {"g3", "e3", "c3", "d3"};
  const char* chords[4] = {"c4+e4+g4", "a3+c4+e4", "a3+c4+f4", "b3+d4+g4"};
  const char* rootsB[4] = {"f2", "g2", "e2", "a2"};
  const char* fifthsB[4] = {"c3", "d3", "b2", "e3"};
  const char* chordsB[4] = {"a3+c4+f4", "b3+d4+g4", "b3+e4+g4", "a3+c4+e4"};
  for (int b = 0; b < bars; ++b) {
    // Bars 12 to 15 take the B harmony; every other bar uses the first progression.
    bool partB = b >= intro + 8 && (b - intro - 8) < 4;
    int i = b % 4;
    std::string r = partB ? rootsB[i] : roots[i], f = partB ? fifthsB[i] : fifths[i];
    std::string c = partB ? chordsB[i] : chords[i];
    // The bass skips bar 0; its ten tokens add up to 2+1+1+2+2+2+1+1+2+2 = 16 steps.
    if (b >= 1) s.melody(Voice::Bass, r + ":2 - " + f + " " + r + ":2 " + f + ":2 " + r + ":2 - " + f + " " + r + ":2 " + f + ":2",
                         b * kBar, 0.5f);
    // The chords sit on the off-beats, and a legato of 0.6 shortens each two-step chord to 60
    // percent.
    s.melody(Voice::Organ, "-:2 " + c + ":2 -:2 " + c + ":2 -:2 " + c + ":2 -:2 " + c + ":2", b * kBar, 0.2f, -0.2f, 0.6f);
  }
  s.drums('h', "x.o.x.o.x.o.x.o.", 0, bars, 0.16f, 0.3f);
  s.drums('k', "x.....x.x.......", 2 * kBar, bars - 2, 0.85f);
  s.drums('s', "....x.......x...", 2 * kBar, bars - 2, 0.45f);
  // A one-bar fill with two extra hits doubles the snare in bar 3, the last intro bar.
  s.drums('s', "....x.......x.xx", 3 * kBar, 1, 0.35f);
  // 'c' is none of k, s, h or o, so the sequencer renders it as a clap; it runs only across the 16
  // loop bars.
  s.drums('c', "....x.......x...", intro * kBar, loop, 0.25f, -0.2f);
  // Both themes are 128 steps, which is eight bars: themeA covers bars 4 to 11 and themeB bars 12
  // to 19.
  const std::string themeA =
      "e5:2 g5:2 c6:3 g5:1 e5:2 g5:2 c6:4 c6:2 b5:2 a5:2 e5:2 a5:4 -:4 "
      "a5:2 c6:2 f6:3 e6:1 d6:2 c6:2 a5:4 b5:2 d6:2 g6:4 f6:2 e6:2 d6:4 "
      "e5:2 g5:2 c6:3 g5:1 e5:2 g5:2 c6:4 c6:2 b5:2 a5:2 e5:2 a5:4 -:4 "
      "a5:2 c6:2 f6:3 e6:1 d6:2 c6:2 a5:4 d6:2 b5:2 g5:4 a5:2 b5:2 d6:4";
  const std::string themeB =
      "a5:4 c6:4 f6:4 e6:4 d6:4 b5:4 g5:4 b5:4 e6:4 d6:4 b5:4 g5:4 a5:6 c6:2 e6:8 "
      "e6:3 d6:1 c6:2 g5:2 e5:4 g5:4 a5:3 b5:1 c6:2 e6:2 a6:4 e6:4 "
      "f6:3 e6:1 d6:2 c6:2 a5:4 c6:4 d6:4 b5:2 g5:2 b5:2 d6:2 g6:4";
  s.melody(Voice::Pluck, "c5:2 e5:2 g5:2 c6:2 a4:2 c5:2 e5:2 a5:2 f4:2 a4:2 c5:2 f5:2 g4:2 b4:2 d5:2 g5:2", 2 * kBar,
           0.2f, 0.3f);
  s.melody(Voice::Lead, themeA, intro * kBar, 0.28f, 0.1f);
  // themeB is doubled: bell and lead play it at different gains and opposite pans.
  s.melody(Voice::Bell, themeB, (intro + 8) * kBar, 0.32f, 0.1f);
  s.melody(Voice::Lead, themeB, (intro + 8) * kBar, 0.12f, -0.1f);
  // The loop restarts at step 64, which is 8 s, so the intro plays once and its ringing tail is
  // blended into the loop's end.
  finish(s, intro * kBar);
  return s.mix();
}

// 128 bpm in D major: a brass fanfare over claps, 8 bars.
Stereo clearMusic() {
  const int bars = 8;
  // Eight bars at 128 bpm last 15 s.
  Song s(128.0f, bars * kBar);
  const char* chords[8] = {"d4+f#4+a4", "g3+b3+d4", "a3+c#4+e4", "d4+f#4+a4",
                           "b3+d4+f#4", "g3+b3+d4", "a3+c#4+e4", "d4+f#4+a4"};
  const char* roots[8] = {"d3", "g2", "a2", "d3", "b2", "g2", "a2", "d3"};
  for (int b = 0; b < bars; ++b) {
    std::string c = chords[b];
    // Stabs of 3+1+2+2+2+6 steps make one bar; a legato of 0.85 leaves a short gap before each
    // next chord.
    s.melody(Voice::Brass, c + ":3 " + c + ":1 -:2 " + c + ":2 -:2 " + c + ":6", b * kBar, 0.22f, -0.15f, 0.85f);
    std::string r = roots[b];
    s.melody(Voice::Bass, r + ":4 " + r + ":2 " + r + ":2 " + r + ":4 " + r + ":4", b * kBar, 0.5f);
  }
  s.drums('k', "x...x...x...x...", 0, bars, 0.8f);
  s.drums('c', "....x.......x...", 0, bars, 0.5f);
  // An extra clap falls on step 14 of bars 1 to 4 only.
  s.drums('c', "..............x.", kBar, bars / 2, 0.3f, 0.4f);
  s.drums('h', "o.o.o.o.o.o.o.o.", 0, bars, 0.16f, 0.3f);
  // Two 64-step phrases cover all eight bars.
  s.melody(Voice::Lead,
           "a5:3 a5:1 a5:2 d6:6 c#6:2 b5:2 d6:8 b5:4 g5:4 e6:6 d6:2 c#6:4 a5:4 d6:12 -:4 "
           "f#6:3 f#6:1 f#6:2 e6:2 d6:4 b5:4 g6:6 f#6:2 e6:4 d6:4 e6:6 f#6:2 e6:4 c#6:4 d6:16",
           0, 0.3f, 0.1f);
  for (int b = 0; b < bars; ++b) s.melody(Voice::Bell, "d6 f#6 a6 d7 a6 f#6 d6 a5 d6 f#6 a6 d7 a6 f#6 d6 a5", b * kBar, 0.07f, 0.5f);
  finish(s, 0);
  return s.mix();
}

// 72 bpm in D minor: soft pads with a slow bell arpeggio, 8 bars.
Stereo gameOverMusic() {
  const int bars = 8;
  // A 3 s tail instead of the 2 s default leaves room for the long bell and pad releases, which
  // closeLoop folds back to the start.
  Song s(72.0f, bars * kBar, 3.0f);
  const char* pads[8] = {"d3+f3+a3", "a#2+d3+f3", "g2+a#2+d3", "a2+c#3+e3",
                         "d3+f3+a3", "f2+a2+c3", "g2+a#2+d3", "a2+c#3+e3"};
  const char* arps[8] = {"d5 f5 a5 f5", "a#4 d5 f5 d5", "g4 a#4 d5 a#4", "a4 c#5 e5 c#5",
                         "d5 f5 a5 d6", "c5 f5 a5 f5", "a#4 d5 g5 d5", "c#5 e5 a5 e5"};
  const char* bass[8] = {"d2", "a#1", "g1", "a1", "d2", "f1", "g1", "a1"};
  for (int b = 0; b < bars; ++b) {
    // A legato of 1.0 holds each pad chord for its full 16-step bar, so the 0.8 s release overlaps
    // the next chord.
    s.melody(Voice::Pad, std::string(pads[b]) + ":16", b * kBar, 0.3f, 0.0f, 1.0f);
    std::string a = arps[b];
    // Each bar's four-note arpeggio plays four times, panned left and right on alternate bars.
    s.melody(Voice::Bell, a + " " + a + " " + a + " " + a, b * kBar, 0.16f, (b % 2) ? 0.35f : -0.35f);
    s.melody(Voice::Bass, std::string(bass[b]) + ":16", b * kBar, 0.3f);
  }
  // A half-bar rest opens each phrase; the line is 128 steps, the whole eight bars.
  s.melody(Voice::Lead, "-:8 a5:4 g5:2 f5:2 e5:8 d5:8 -:8 f5:4 e5:2 d5:2 c#5:8 e5:8 "
                        "-:8 a5:4 c6:2 a#5:2 a5:8 g5:8 -:8 a#5:4 a5:2 g5:2 a5:8 c#5:8",
           0, 0.1f, 0.0f);
  finish(s, 0);
  return s.mix();
}

}  // namespace assetgen
