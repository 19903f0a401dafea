// MP3 decoding with libmpg123, into 44100 Hz stereo PCM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pf {

struct PcmBuffer {
  int sourceRate = 0;           // rate of the file
  int sourceChannels = 0;       // channels of the file
  std::vector<float> samples;   // interleaved stereo at 44100 Hz, -1..1
  int64_t frames() const { return int64_t(samples.size() / 2); }
};

// A relative path is read from the data folder (core/base/data_folder.h).
bool decodeMp3File(const std::string& path, PcmBuffer& out, std::string& error);
bool decodeMp3Memory(const uint8_t* data, size_t size, PcmBuffer& out, std::string& error);

}  // namespace pf
