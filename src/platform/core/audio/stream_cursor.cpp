/*
 * A StreamCursor decodes a streamed sound from its beginning up to its start frame, then serves
 * frames from a buffer that refill() reloads a piece at a time as the mixer advances.
 * prepareCursor builds one on the background thread.
 */
#include "platform/core/audio/stream_cursor.h"

#include <string>

#include "platform/core/base/background_thread.h"

namespace pf {

namespace {

// About 46 ms of sound per piece: a few MP3 frames.
constexpr int64_t PIECE_FRAMES = 2048;

}  // namespace

StreamCursor::StreamCursor(std::shared_ptr<SoundData> data, int64_t start) : data_(std::move(data)) {
  std::string error;
  const std::vector<uint8_t>& mp3 = data_->mp3();
  // A file that fails later than its probe at load just ends where it fails.
  stream_.open(mp3.data(), mp3.size(), error);
  // Skipping decodes and discards frames. If the stream ends first, position_ stops at its last
  // frame rather than at start.
  int64_t skip = start;
  while (skip > 0 && available() > 0) {
    const int64_t n = std::min(skip, available());
    advance(n);
    skip -= n;
  }
  position_ = start - skip;
}

void StreamCursor::refill() {
  buffer_.clear();
  offset_ = 0;
  std::string error;
  while (buffer_.empty() && !stream_.ended()) stream_.read(buffer_, PIECE_FRAMES, error);
}

int64_t StreamCursor::available() {
  // The buffer is reloaded only once it is used up, so a result of 0 means the stream has ended.
  if (offset_ * 2 >= int64_t(buffer_.size())) refill();
  return int64_t(buffer_.size()) / 2 - offset_;
}

void StreamCursor::advance(int64_t frames) {
  offset_ += frames;
  position_ += frames;
}

std::unique_ptr<PreparedCursor> prepareCursor(std::shared_ptr<SoundData> data, int64_t start) {
  auto prepared = std::make_unique<PreparedCursor>();
  prepared->start = start;
  auto promise = std::make_shared<std::promise<std::unique_ptr<StreamCursor>>>();
  prepared->cursor = promise->get_future();
  runInBackground([promise, data = std::move(data), start] {
    promise->set_value(std::make_unique<StreamCursor>(data, start));
  });
  return prepared;
}

}  // namespace pf
