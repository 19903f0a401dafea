// A streamed sound's decoder standing at one frame, with the frames it has
// decoded ahead. Playbacks of streamed sounds read through one.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "platform/core/audio/mp3_decoder.h"
#include "platform/core/audio/sound_data.h"

namespace pf {

class StreamCursor {
 public:
  // At frame `start` of the sound: the frames before it are decoded and
  // dropped, so a far start costs a decode of everything before it.
  StreamCursor(std::shared_ptr<SoundData> data, int64_t start);

  // Frames ready at the cursor, decoding the next piece when none are;
  // 0 once the sound has ended.
  int64_t available();
  const float* samples() const { return buffer_.data() + offset_ * 2; }
  void advance(int64_t frames);
  int64_t position() const { return position_; }

 private:
  void refill();
  std::shared_ptr<SoundData> data_;  // keeps the MP3 bytes alive
  Mp3Stream stream_;
  std::vector<float> buffer_;
  int64_t offset_ = 0;    // frames of buffer_ already played
  int64_t position_ = 0;  // frame of the sound at the cursor
};

// A cursor made on the background thread (the loop point of a long track).
struct PreparedCursor {
  int64_t start = 0;
  std::future<std::unique_ptr<StreamCursor>> cursor;
};
std::unique_ptr<PreparedCursor> prepareCursor(std::shared_ptr<SoundData> data, int64_t start);

}  // namespace pf
