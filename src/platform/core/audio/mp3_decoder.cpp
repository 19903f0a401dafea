// MP3 through libmpg123 in feed mode: the whole file is handed over at once
// and decoded to float, then converted to the mixer's format. Limits on the
// input size and the decoded length keep hostile files from exhausting memory.
#include "platform/core/audio/mp3_decoder.h"

#include <mpg123.h>

#include <cstdio>
#include <memory>

#include "platform/core/audio/pcm_convert.h"
#include "platform/core/base/context.h"
#include "platform/core/base/data_folder.h"

namespace pf {

namespace {

constexpr size_t MAX_FILE_BYTES = size_t(64) << 20;
constexpr int64_t MAX_SOURCE_SAMPLES = int64_t(48000) * 2 * 60 * 15;  // 15 min of 48 kHz stereo

struct HandleCloser {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};
using Mpg123 = std::unique_ptr<mpg123_handle, HandleCloser>;

Mpg123 openDecoder(std::string& error) {
  static const bool initialised = mpg123_init() == MPG123_OK;
  if (!initialised) {
    error = "libmpg123 failed to initialise";
    return nullptr;
  }
  int err = MPG123_OK;
  Mpg123 mh(mpg123_new(nullptr, &err));
  if (!mh) {
    error = mpg123_plain_strerror(err);
    return nullptr;
  }
  mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0.0);
  // Float output at whatever rate and channel count the stream has.
  mpg123_format_none(mh.get());
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    mpg123_format(mh.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_open_feed(mh.get()) != MPG123_OK) {
    error = mpg123_strerror(mh.get());
    return nullptr;
  }
  return mh;
}

// Decoded samples of one stretch of the stream with a single format.
struct Segment {
  long rate = 0;
  int channels = 0;
  std::vector<float> samples;
};

void flush(Segment& seg, PcmBuffer& out) {
  if (seg.channels > 0 && !seg.samples.empty())
    appendAsMixerPcm(seg.samples.data(), int64_t(seg.samples.size()) / seg.channels, seg.channels,
                     int(seg.rate), out.samples);
  seg.samples.clear();
}

}  // namespace

bool decodeMp3Memory(const uint8_t* data, size_t size, PcmBuffer& out, std::string& error) {
  out = PcmBuffer{};
  if (!data || size == 0) {
    error = "empty input";
    return false;
  }
  if (size > MAX_FILE_BYTES) {
    error = "file too large";
    return false;
  }
  Mpg123 mh = openDecoder(error);
  if (!mh) return false;
  if (mpg123_feed(mh.get(), data, size) != MPG123_OK) {
    error = mpg123_strerror(mh.get());
    return false;
  }
  Segment seg;
  int64_t total = 0;
  std::vector<unsigned char> chunk(size_t(1) << 16);
  for (;;) {
    size_t got = 0;
    const int rc = mpg123_read(mh.get(), chunk.data(), chunk.size(), &got);
    if (rc == MPG123_NEW_FORMAT) {
      flush(seg, out);
      int encoding = 0;
      mpg123_getformat(mh.get(), &seg.rate, &seg.channels, &encoding);
      if (encoding != MPG123_ENC_FLOAT_32 || seg.rate <= 0 || seg.channels <= 0) {
        error = "unsupported output format";
        return false;
      }
      if (out.sourceRate == 0) {
        out.sourceRate = int(seg.rate);
        out.sourceChannels = seg.channels;
      }
    }
    if (got > 0 && seg.channels > 0) {
      const size_t n = got / sizeof(float);
      total += int64_t(n);
      if (total > MAX_SOURCE_SAMPLES) {
        error = "sound too long";
        return false;
      }
      const float* f = reinterpret_cast<const float*>(chunk.data());
      seg.samples.insert(seg.samples.end(), f, f + n);
    }
    if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) break;  // all input consumed
    if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
      error = mpg123_strerror(mh.get());
      return false;
    }
  }
  flush(seg, out);
  if (out.samples.empty()) {
    error = "no audio frames";
    return false;
  }
  return true;
}

bool decodeMp3File(const std::string& path, PcmBuffer& out, std::string& error) {
  out = PcmBuffer{};
  std::FILE* f = std::fopen(dataFilePath(path).c_str(), "rb");
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (bytes.size() + n > MAX_FILE_BYTES) {
      std::fclose(f);
      error = "file too large";
      return false;
    }
    bytes.insert(bytes.end(), buf, buf + n);
  }
  std::fclose(f);
  return decodeMp3Memory(bytes.data(), bytes.size(), out, error);
}

}  // namespace pf
