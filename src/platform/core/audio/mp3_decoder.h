// MP3 decoding with libmpg123, into 44100 Hz stereo PCM: whole, or as a
// stream read in pieces that give exactly the same samples.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/audio/pcm_convert.h"

namespace pf {

struct PcmBuffer {
  int sourceRate = 0;           // rate of the file
  int sourceChannels = 0;       // channels of the file
  std::vector<float> samples;   // interleaved stereo at 44100 Hz, -1..1
  int64_t frames() const { return int64_t(samples.size() / 2); }
};

// The bytes of an MP3 file; a relative path is read from the data folder
// (core/base/data_folder.h). False with a reason when it cannot be read or
// is over the size limit.
bool readMp3File(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// A relative path is read from the data folder.
bool decodeMp3File(const std::string& path, PcmBuffer& out, std::string& error);
bool decodeMp3Memory(const uint8_t* data, size_t size, PcmBuffer& out, std::string& error);

// One pass over an MP3 in memory (which must outlive the stream), decoded
// piece by piece in the mixer's format.
class Mp3Stream {
 public:
  // `pieceBytes`: how much decoded output one libmpg123 call may give.
  explicit Mp3Stream(size_t pieceBytes = size_t(1) << 14);
  ~Mp3Stream();
  Mp3Stream(const Mp3Stream&) = delete;
  Mp3Stream& operator=(const Mp3Stream&) = delete;

  bool open(const uint8_t* data, size_t size, std::string& error);
  // Appends the next mixer frames to `out`: at least `minFrames` unless the
  // stream ends first. False on a decoding error (the stream has ended).
  bool read(std::vector<float>& out, int64_t minFrames, std::string& error);
  bool ended() const { return ended_; }
  int sourceRate() const { return sourceRate_; }
  int sourceChannels() const { return sourceChannels_; }

 private:
  struct Decoder;
  std::unique_ptr<Decoder> decoder_;
  std::optional<PcmConverter> converter_;  // of the current format
  std::vector<unsigned char> chunk_;
  size_t pieceBytes_;
  int sourceRate_ = 0, sourceChannels_ = 0;
  int64_t sourceSamples_ = 0;
  bool ended_ = true;
};

}  // namespace pf
