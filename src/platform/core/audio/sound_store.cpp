// Sound handles: what plays (decoded PCM or a streamed MP3) cached by path,
// a new handle per load.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/core/audio/sound_store.h"
#include "platform/core/audio/sound_table.h"
#include "platform/core/base/context.h"
#include "platform/core/base/load_report.h"
#include "platform/platform.h"

namespace pf {

namespace {

constexpr int MAX_BUFFERS = 32;
bool lazyLoading = false;
size_t streamAboveBytes = DEFAULT_STREAM_ABOVE_BYTES;

std::unordered_map<std::string, std::shared_ptr<SoundData>>& dataCache() {
  static std::unordered_map<std::string, std::shared_ptr<SoundData>> cache;
  return cache;
}

int addSound(std::shared_ptr<SoundData> data, const std::string& path, int buffers) {
  Sound s;
  s.data = std::move(data);
  s.path = path;
  s.slots.resize(size_t(std::clamp(buffers, 1, MAX_BUFFERS)));
  soundTable().push_back(std::move(s));
  return int(soundTable().size()) - 1;
}

// The file read and its first piece decoded: what fails here is what fails
// a whole decode, short of damage further into the file.
std::shared_ptr<SoundData> loadLazily(const char* path, std::string& error) {
  auto mp3 = std::make_shared<std::vector<uint8_t>>();
  if (!readMp3File(path, *mp3, error)) return nullptr;
  Mp3Stream probe;
  std::vector<float> first;
  if (!probe.open(mp3->data(), mp3->size(), error)) return nullptr;
  while (first.empty() && !probe.ended())
    if (!probe.read(first, 1, error)) return nullptr;
  if (first.empty()) {
    error = "no audio frames";
    return nullptr;
  }
  if (mp3->size() > streamAboveBytes) return SoundData::streamed(std::move(mp3));
  return SoundData::decodedLater(std::move(mp3));
}

std::shared_ptr<SoundData> loadEagerly(const char* path, std::string& error) {
  auto pcm = std::make_shared<PcmBuffer>();
  if (!decodeMp3File(path, *pcm, error)) return nullptr;
  return SoundData::whole(std::move(pcm));
}

}  // namespace

std::vector<Sound>& soundTable() {
  static std::vector<Sound> table;
  return table;
}

Sound* findSound(int handle) {
  std::vector<Sound>& t = soundTable();
  if (handle < 0 || size_t(handle) >= t.size()) return nullptr;
  return &t[size_t(handle)];
}

int64_t loopStartFrame(const Sound& s, int64_t length) {
  if (s.loopStartMs <= 0) return 0;
  const int64_t frame = int64_t(s.loopStartMs) * AUDIO_RATE / 1000;
  return frame < length ? frame : 0;
}

std::shared_ptr<StreamCursor> cursorAt(Sound& s, int64_t frame) {
  std::shared_ptr<StreamCursor> cursor;
  if (s.resumeCursor && s.resumeCursor->position() == frame) {
    cursor = std::move(s.resumeCursor);
  } else if (s.loopCursor && s.loopCursor->start == frame) {
    cursor = s.loopCursor->cursor.get();  // waits only when the loop comes round very soon
    s.loopCursor.reset();
  } else {
    cursor = std::make_unique<StreamCursor>(s.data, frame);
  }
  // The next time round starts at the loop point: its decoder is made ahead.
  const int64_t loopFrame = loopStartFrame(s, INT64_MAX);
  if (loopFrame > 0 && !s.loopCursor) s.loopCursor = prepareCursor(s.data, loopFrame);
  return cursor;
}

void releaseAllSounds() {
  soundTable().clear();
  dataCache().clear();
}

void decodeSoundsLazily(bool on, size_t streamAbove) {
  lazyLoading = on;
  streamAboveBytes = streamAbove;
}

float volumeGain(int volume) {
  if (volume <= 0) return 0.0f;
  if (volume >= 255) return 1.0f;
  // 10*log10(v/255) dB as an amplitude factor: 10^(dB/20) = sqrt(v/255).
  return std::sqrt(float(volume) / 255.0f);
}

int createSoundFromPcm(std::shared_ptr<const PcmBuffer> pcm, const std::string& name, int buffers) {
  if (!pcm || pcm->frames() == 0) return -1;
  return addSound(SoundData::whole(std::move(pcm)), name, buffers);
}

int loadSound(const char* path, int buffers) {
  if (!path) return -1;
  auto& cache = dataCache();
  auto it = cache.find(path);
  if (it == cache.end()) {
    std::string error;
    std::shared_ptr<SoundData> data = lazyLoading ? loadLazily(path, error) : loadEagerly(path, error);
    if (!data) {
      reportLoadFailure(path, error);
      return -1;
    }
    it = cache.emplace(path, std::move(data)).first;
  }
  return addSound(it->second, path, buffers);
}

void setSoundVolume(int sound, int volume) {
  if (Sound* s = findSound(sound)) s->volume = std::clamp(volume, 0, 255);
}

void setSoundCategory(int sound, SoundCategory category) {
  if (Sound* s = findSound(sound)) s->category = category;
}

// Squared, so that the middle of the range sounds about half as loud, as
// a volume control should; 100 % is exactly 1.
void setMasterVolume(SoundCategory category, int percent) {
  Context& c = context();
  const int p = std::clamp(percent, 0, 100);
  const float f = float(p) / 100.0f;
  c.masterPercent[int(category)] = p;
  c.masterGain[int(category)] = f * f;
}

int masterVolume(SoundCategory category) { return context().masterPercent[int(category)]; }

void setSoundLoopStart(int sound, int ms) {
  if (Sound* s = findSound(sound)) s->loopStartMs = ms < 0 ? -1 : ms;
}

}  // namespace pf
