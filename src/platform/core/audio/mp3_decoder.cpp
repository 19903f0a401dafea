// MP3 through libmpg123 in feed mode: the whole file is handed over at once
// and decoded to float piece by piece, each piece converted to the mixer's
// format as it comes; the pieces' size does not change the samples. Limits on the
// input size and the decoded length keep hostile files from exhausting memory.
#include "platform/core/audio/mp3_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/base/context.h"
#include "platform/core/base/data_folder.h"

namespace pf {

namespace {

// 64 MiB. open refuses larger buffers, and readMp3File stops as soon as its running total would
// pass this, before reading the rest.
constexpr size_t MAX_FILE_BYTES = size_t(64) << 20;
// Counts decoded source samples over all channels before conversion, so a 48 kHz mono file may run
// 30 minutes.
constexpr int64_t MAX_SOURCE_SAMPLES = int64_t(48000) * 2 * 60 * 15;  // 15 min of 48 kHz stereo

struct HandleCloser {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};
using Mpg123 = std::unique_ptr<mpg123_handle, HandleCloser>;

Mpg123 openDecoder(std::string& error) {
  // A function-local static, so mpg123_init runs once even across threads, and a failure is
  // remembered by every later call.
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
  // With only float encodings allowed below, every read yields 32-bit floats, which read()
  // reinterprets as float without checking.
  mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0.0);
  // Float output at whatever rate and channel count the stream has.
  mpg123_format_none(mh.get());
  const long* rates = nullptr;
  size_t count = 0;
  // Every rate the library lists is accepted in mono or stereo, so no file is refused for its
  // rate. PcmConverter resamples afterwards.
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    mpg123_format(mh.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  // In feed mode the decoder takes its input from mpg123_feed instead of a file, which lets open
  // hand over the whole buffer in one call.
  if (mpg123_open_feed(mh.get()) != MPG123_OK) {
    error = mpg123_strerror(mh.get());
    return nullptr;
  }
  return mh;
}

}  // namespace

struct Mp3Stream::Decoder {
  Mpg123 handle;
};

// Pieces under 64 bytes are raised to 64.
Mp3Stream::Mp3Stream(size_t pieceBytes) : pieceBytes_(std::max<size_t>(pieceBytes, 64)) {}
Mp3Stream::~Mp3Stream() = default;

bool Mp3Stream::open(const uint8_t* data, size_t size, std::string& error) {
  // Resetting first means that a failed open leaves ended() true, and read() then adds nothing and
  // returns true.
  decoder_.reset();
  converter_.reset();
  sourceRate_ = sourceChannels_ = 0;
  sourceSamples_ = 0;
  ended_ = true;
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
  decoder_ = std::make_unique<Decoder>(Decoder{std::move(mh)});
  chunk_.resize(pieceBytes_);
  ended_ = false;
  return true;
}

bool Mp3Stream::read(std::vector<float>& out, int64_t minFrames, std::string& error) {
  // The goal is relative to what out already holds, at two floats per frame. With 100 floats
  // present and minFrames 2048, the loop stops once out holds at least 4196.
  const size_t goal = out.size() + size_t(minFrames) * 2;
  // Failing also drops the decoder and marks the stream ended, so later calls return true at once.
  auto fail = [&](const std::string& why) {
    error = why;
    ended_ = true;
    decoder_.reset();
    return false;
  };
  while (!ended_ && out.size() < goal) {
    mpg123_handle* mh = decoder_->handle.get();
    size_t got = 0;
    const int rc = mpg123_read(mh, chunk_.data(), chunk_.size(), &got);
    // Each format change flushes the frames held by the old converter before a new one takes over.
    // Only the first format is reported as the source rate and channels.
    if (rc == MPG123_NEW_FORMAT) {
      if (converter_) converter_->finish(out);
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(mh, &rate, &channels, &encoding);
      if (encoding != MPG123_ENC_FLOAT_32 || rate <= 0 || channels <= 0) return fail("unsupported output format");
      if (sourceRate_ == 0) {
        sourceRate_ = int(rate);
        sourceChannels_ = channels;
      }
      converter_.emplace(channels, int(rate));
    }
    // Decoded bytes that arrive before any format is known are dropped.
    if (got > 0 && converter_) {
      const size_t n = got / sizeof(float);
      sourceSamples_ += int64_t(n);
      if (sourceSamples_ > MAX_SOURCE_SAMPLES) return fail("sound too long");
      const int channels = converter_->channels();
      converter_->add(reinterpret_cast<const float*>(chunk_.data()), int64_t(n) / channels, out);
    }
    // The whole file was fed in open, so NEED_MORE means the input is used up, the same as DONE.
    if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) {  // all input consumed
      if (converter_) converter_->finish(out);
      converter_.reset();
      ended_ = true;
      decoder_.reset();
    } else if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
      return fail(mpg123_strerror(mh));
    }
  }
  return true;
}

bool readMp3File(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  std::FILE* f = std::fopen(dataFilePath(path).c_str(), "rb");
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  // The limit is checked before each append, so bytes never exceeds MAX_FILE_BYTES.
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
  return true;
}

bool decodeMp3Memory(const uint8_t* data, size_t size, PcmBuffer& out, std::string& error) {
  out = PcmBuffer{};
  Mp3Stream stream;
  if (!stream.open(data, size, error)) return false;
  // Reads in batches of at least 2^20 frames until the stream ends. A failure part way through
  // empties out, so it is never left partial.
  while (!stream.ended())
    if (!stream.read(out.samples, int64_t(1) << 20, error)) {
      out = PcmBuffer{};
      return false;
    }
  // A file that decodes without error but gives no samples is still a failure.
  if (out.samples.empty()) {
    error = "no audio frames";
    return false;
  }
  out.sourceRate = stream.sourceRate();
  out.sourceChannels = stream.sourceChannels();
  return true;
}

bool decodeMp3File(const std::string& path, PcmBuffer& out, std::string& error) {
  out = PcmBuffer{};
  std::vector<uint8_t> bytes;
  if (!readMp3File(path, bytes, error)) return false;
  return decodeMp3Memory(bytes.data(), bytes.size(), out, error);
}

}  // namespace pf
