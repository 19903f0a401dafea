// MikuMikuDance motions (.vmd): bone key frames. Morph, camera, light,
// shadow and visibility records are checked for size and skipped.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/core/model/binary_reader.h"
#include "platform/core/model/model_readers.h"
#include "platform/core/model/text_decode.h"

namespace pf {

namespace {

// Returns false so that callers can write return fail(...).
bool fail(std::string& error, const char* what) {
  error = what;
  return false;
}

Quat normalized(Quat q) {
  // The length is summed in double, and a zero, NaN or infinite length yields the default Quat.
  double len = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
  if (!(len > 0.0) || !std::isfinite(len)) return Quat{};  // all-zero: identity
  return {float(q.x / len), float(q.y / len), float(q.z / len), float(q.w / len)};
}

bool readHeader(ByteReader& r, std::string& error) {
  const uint8_t* sig = r.take(30);
  // The two signatures differ in their first 25 bytes, and each is followed by a name field of a
  // different length.
  if (!sig) return fail(error, "not a VMD file");
  if (std::memcmp(sig, "Vocaloid Motion Data 0002", 25) == 0)
    r.skip(20);
  else if (std::memcmp(sig, "Vocaloid Motion Data file", 25) == 0)
    r.skip(10);
  else
    return fail(error, "not a VMD file");
  if (r.failed()) return fail(error, "file ends inside the header");
  return true;
}

bool readBoneKeys(ByteReader& r, MotionData& out, std::string& error) {
  uint32_t count = r.u32();
  // Checks before the loop that count records of 111 bytes each fit in the rest of the file.
  if (!r.fits(count, 111)) return fail(error, "bone key count runs past the end of the file");
  // Maps the raw name to its track index, so tracks come out in order of each name's first
  // appearance.
  std::map<std::string, size_t> trackOf;
  for (uint32_t i = 0; i < count; ++i) {
    std::string raw = r.text(15);
    BoneKey key;
    key.frame = r.u32();
    key.translation = r.vec3();
    key.rotation.x = r.finite();
    key.rotation.y = r.finite();
    key.rotation.z = r.finite();
    key.rotation.w = r.finite();
    key.rotation = normalized(key.rotation);
    const uint8_t* curves = r.take(64);
    // The error is checked once after all the reads of the key.
    if (r.failed()) return fail(error, "bone key holds a non-finite number");
    std::memcpy(key.interpolation, curves, 64);
    // emplace never overwrites, so later keys with the same name join the existing track.
    auto [it, added] = trackOf.emplace(raw, out.tracks.size());
    if (added) {
      out.tracks.emplace_back();
      out.tracks.back().rawName = raw;
      out.tracks.back().bone = cp932ToUtf8(raw);
    }
    out.tracks[it->second].keys.push_back(key);
    out.lastFrame = std::max(out.lastFrame, key.frame);
  }
  for (BoneTrack& t : out.tracks) {
    // Sorted by frame; of two keys on one frame the later one read wins.
    std::stable_sort(t.keys.begin(), t.keys.end(),
                     [](const BoneKey& a, const BoneKey& b) { return a.frame < b.frame; });
    std::vector<BoneKey> unique;
    for (size_t k = 0; k < t.keys.size(); ++k)
      if (k + 1 == t.keys.size() || t.keys[k + 1].frame != t.keys[k].frame) unique.push_back(t.keys[k]);
    t.keys.swap(unique);
  }
  return true;
}

// Older files end after any section: fewer than 4 bytes where a count
// belongs mean no more records.
bool skipFixedSection(ByteReader& r, size_t recordSize, std::string& error) {
  if (r.remaining() < 4) return true;
  uint32_t count = r.u32();
  if (!r.fits(count, recordSize)) return fail(error, "record count runs past the end of the file");
  // Casting to size_t first keeps count times recordSize from wrapping in 32 bits.
  r.skip(size_t(count) * recordSize);
  return true;
}

bool skipVisibilitySection(ByteReader& r, std::string& error) {
  if (r.remaining() < 4) return true;
  uint32_t count = r.u32();
  // Each record is at least 9 bytes: 5 bytes, then a count of 21-byte entries.
  if (!r.fits(count, 9)) return fail(error, "visibility count runs past the end of the file");
  for (uint32_t i = 0; i < count; ++i) {
    r.skip(5);
    uint32_t iks = r.u32();
    if (!r.fits(iks, 21)) return fail(error, "visibility record runs past the end of the file");
    r.skip(size_t(iks) * 21);
  }
  return true;
}

}  // namespace

bool readVmd(const uint8_t* data, size_t size, MotionData& out, std::string& error) {
  out = MotionData{};
  error.clear();
  ByteReader r(data, size);
  // The && chain stops at the first failing step, with error already set by that step.
  bool ok = readHeader(r, error) && readBoneKeys(r, out, error) && skipFixedSection(r, 23, error) &&
            skipFixedSection(r, 61, error) && skipFixedSection(r, 28, error) &&
            skipFixedSection(r, 9, error) && skipVisibilitySection(r, error);
  // On failure the caller never sees a partly filled motion.
  if (!ok) out = MotionData{};
  return ok;
}

}  // namespace pf
