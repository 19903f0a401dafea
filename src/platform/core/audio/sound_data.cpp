/*
 * Keeps what a sound plays in one of three forms: PCM given whole, MP3 bytes decoded to PCM on the
 * background thread and delivered through a shared future, or MP3 bytes kept for streaming. pcm()
 * turns the pending form into the whole one on first use.
 */
#include "platform/core/audio/sound_data.h"

#include <string>

#include "platform/core/base/background_thread.h"

namespace pf {

std::shared_ptr<SoundData> SoundData::whole(std::shared_ptr<const PcmBuffer> pcm) {
  auto d = std::make_shared<SoundData>();
  d->pcm_ = std::move(pcm);
  return d;
}

std::shared_ptr<SoundData> SoundData::decodedLater(std::shared_ptr<const std::vector<uint8_t>> mp3) {
  auto d = std::make_shared<SoundData>();
  auto promise = std::make_shared<std::promise<std::shared_ptr<const PcmBuffer>>>();
  d->pending_ = promise->get_future().share();
  d->mp3_ = mp3;
  // The task owns the promise and the bytes, so both outlive this call. A failed decode still sets
  // an empty PcmBuffer, so get() returns and length() is 0.
  runInBackground([promise, mp3] {
    auto pcm = std::make_shared<PcmBuffer>();
    std::string error;
    if (!decodeMp3Memory(mp3->data(), mp3->size(), *pcm, error)) *pcm = PcmBuffer{};
    promise->set_value(std::move(pcm));
  });
  return d;
}

std::shared_ptr<SoundData> SoundData::streamed(std::shared_ptr<const std::vector<uint8_t>> mp3) {
  auto d = std::make_shared<SoundData>();
  d->mp3_ = std::move(mp3);
  return d;
}

const PcmBuffer* SoundData::pcm() {
  // The first call blocks in get(). Clearing pending_ and mp3_ afterwards makes isStreamed()
  // false.
  if (!pcm_ && pending_.valid()) {
    pcm_ = pending_.get();
    mp3_.reset();  // the PCM replaces it
    pending_ = {};
  }
  return pcm_.get();
}

int64_t SoundData::length() {
  if (const PcmBuffer* p = pcm()) return p->frames();
  return streamLength_;
}

}  // namespace pf
