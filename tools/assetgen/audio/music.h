// The four pieces of music and the effects, rendered to PCM.
#pragma once

#include <vector>

#include "audio/synth.h"

namespace assetgen {

Stereo titleMusic();     // brute.mp3: energetic, loops whole
Stereo playMusic();      // eat_it_fun.mp3: 8 s intro, then a loop that returns to 8 s
Stereo clearMusic();     // clap.mp3: bright fanfare, loops whole
Stereo gameOverMusic();  // luna.mp3: calm, minor, loops whole

}  // namespace assetgen
