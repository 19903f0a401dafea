// Sound handles: decoded PCM cached by path, a new handle per load.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/audio/sound_store.h"
#include "platform/core/audio/sound_table.h"
#include "platform/core/base/context.h"
#include "platform/core/base/load_report.h"
#include "platform/platform.h"

namespace pf {

namespace {

constexpr int MAX_BUFFERS = 32;

std::unordered_map<std::string, std::shared_ptr<const PcmBuffer>>& pcmCache() {
  static std::unordered_map<std::string, std::shared_ptr<const PcmBuffer>> cache;
  return cache;
}

int addSound(std::shared_ptr<const PcmBuffer> pcm, const std::string& path, int buffers) {
  if (!pcm || pcm->frames() == 0) return -1;
  Sound s;
  s.pcm = std::move(pcm);
  s.path = path;
  s.slots.resize(size_t(std::clamp(buffers, 1, MAX_BUFFERS)));
  soundTable().push_back(std::move(s));
  return int(soundTable().size()) - 1;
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

int64_t loopStartFrame(const Sound& s) {
  if (s.loopStartMs <= 0) return 0;
  const int64_t frame = int64_t(s.loopStartMs) * AUDIO_RATE / 1000;
  return frame < s.pcm->frames() ? frame : 0;
}

void releaseAllSounds() {
  soundTable().clear();
  pcmCache().clear();
}

float volumeGain(int volume) {
  if (volume <= 0) return 0.0f;
  if (volume >= 255) return 1.0f;
  // 10*log10(v/255) dB as an amplitude factor: 10^(dB/20) = sqrt(v/255).
  return std::sqrt(float(volume) / 255.0f);
}

int createSoundFromPcm(std::shared_ptr<const PcmBuffer> pcm, const std::string& name, int buffers) {
  return addSound(std::move(pcm), name, buffers);
}

int loadSound(const char* path, int buffers) {
  if (!path) return -1;
  auto& cache = pcmCache();
  auto it = cache.find(path);
  if (it == cache.end()) {
    auto pcm = std::make_shared<PcmBuffer>();
    std::string error;
    if (!decodeMp3File(path, *pcm, error)) {
      reportLoadFailure(path, error);
      return -1;
    }
    it = cache.emplace(path, std::move(pcm)).first;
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
