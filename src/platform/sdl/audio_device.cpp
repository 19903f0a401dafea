/*
 * Opens the default SDL output device in queued mode and feeds it interleaved stereo float frames
 * through submit. submit limits how much audio waits in SDL's queue, and it puts silence ahead of
 * new audio when the queue has run empty. submit does nothing until open has succeeded. close
 * releases the device and the audio subsystem, and clears each handle, so it can be called
 * repeatedly.
 */
#include "platform/sdl/audio_device.h"

#include <vector>

namespace pf::sdl {

namespace {
// Two float samples per stereo frame, so 8 bytes with a 4-byte float.
constexpr int kBytesPerFrame = 2 * int(sizeof(float));
}

bool AudioDevice::open() {
  // Reopening first releases any earlier device and subsystem reference.
  close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = nullptr;  // queued: SDL_QueueAudio
  // SDL converts to whatever the hardware wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    close();
    return false;
  }
  queued_ = dropped_ = 0;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void AudioDevice::submit(const float* interleaved, int frames) {
  if (!device_ || frames <= 0) return;
  // At 44100 Hz, 150 ms is 6615 frames, or 52920 bytes.
  const int64_t maxBytes = int64_t(kRate) * kMaxQueuedMs / 1000 * kBytesPerFrame;
  int64_t queuedBytes = SDL_GetQueuedAudioSize(device_);
  // An empty queue means playback ran dry: 40 ms of silence (1764 frames) goes in first and counts
  // toward the cap.
  if (queuedBytes == 0) {
    static const std::vector<float> silence(size_t(kRate) * kCushionMs / 1000 * 2, 0.0f);
    SDL_QueueAudio(device_, silence.data(), Uint32(silence.size() * sizeof(float)));
    queuedBytes = int64_t(silence.size() * sizeof(float));
  }
  const int64_t room = (maxBytes - queuedBytes) / kBytesPerFrame;
  // Frames past the cap are dropped. For example, with 5000 frames queued and 2000 submitted, 1615
  // are queued and 385 dropped.
  const int accepted = room <= 0 ? 0 : (frames < room ? frames : int(room));
  if (accepted > 0) SDL_QueueAudio(device_, interleaved, Uint32(accepted * kBytesPerFrame));
  queued_ += accepted;
  dropped_ += frames - accepted;
}

}  // namespace pf::sdl
