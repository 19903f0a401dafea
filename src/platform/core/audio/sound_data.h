// What the handles of one sound file play: PCM decoded whole (at once, or
// on the background thread), or the MP3 itself, decoded in pieces while it
// plays. The samples are the same either way.
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "platform/core/audio/mp3_decoder.h"

namespace pf {

class SoundData {
 public:
  static std::shared_ptr<SoundData> whole(std::shared_ptr<const PcmBuffer> pcm);
  // Decoded on the background thread; a failed decode leaves a sound that never plays.
  static std::shared_ptr<SoundData> decodedLater(std::shared_ptr<const std::vector<uint8_t>> mp3);
  static std::shared_ptr<SoundData> streamed(std::shared_ptr<const std::vector<uint8_t>> mp3);

  bool isStreamed() const { return mp3_ && !pending_.valid(); }
  // Whole PCM, waiting for the background thread if it is not done yet; null
  // for a streamed sound.
  const PcmBuffer* pcm();
  // Mixer frames: the PCM's for a whole sound; for a streamed one -1
  // until some playback reached its end.
  int64_t length();
  void noteStreamLength(int64_t frames) { streamLength_ = frames; }
  const std::vector<uint8_t>& mp3() const { return *mp3_; }

 private:
  std::shared_ptr<const PcmBuffer> pcm_;
  std::shared_future<std::shared_ptr<const PcmBuffer>> pending_;
  std::shared_ptr<const std::vector<uint8_t>> mp3_;
  int64_t streamLength_ = -1;
};

}  // namespace pf
