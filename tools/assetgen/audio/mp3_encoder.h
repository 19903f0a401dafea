// MP3 encoding with libmp3lame at 44.1 kHz, constant bit rate. The encoder's
// "Info" header frame is kept: it carries the encoder delay and padding, so
// a gapless decoder returns exactly the samples given (loops stay seamless).
// It holds no time stamp; equal input gives equal bytes.
#pragma once

#include <string>

#include "audio/synth.h"

namespace assetgen {

std::string encodeMp3(const Stereo& pcm, int kbps);
std::string encodeMp3Mono(const std::vector<float>& pcm, int kbps);

}  // namespace assetgen
