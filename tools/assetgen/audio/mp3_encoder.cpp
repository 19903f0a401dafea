/*
 * Encodes float PCM to constant-bit-rate MP3 through libmp3lame. Both public entry points feed one
 * shared routine. It configures the encoder, feeds samples in 8192-frame chunks, flushes, then
 * patches the Info frame at the start of the stream. Any failure in setup or encoding ends the
 * process with status 1.
 */
#include "audio/mp3_encoder.h"

#include <lame/lame.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace assetgen {
namespace {

std::string encode(const float* left, const float* right, size_t frames, int channels, int kbps) {
  lame_global_flags* gf = lame_init();
  lame_set_in_samplerate(gf, kRate);
  lame_set_out_samplerate(gf, kRate);
  lame_set_num_channels(gf, channels);
  lame_set_mode(gf, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(gf, kbps);
  lame_set_VBR(gf, vbr_off);
  lame_set_quality(gf, 5);
  lame_set_bWriteVbrTag(gf, 1);
  lame_set_write_id3tag_automatic(gf, 0);
  if (lame_init_params(gf) < 0) {
    std::fprintf(stderr, "assetgen: lame rejected its settings\n");
    std::exit(1);
  }
  std::string out;
  // The size follows the encoder's worst-case rule of 1.25 bytes per sample plus 7200 for the
  // whole input, with extra room on top. Each 8192-frame chunk needs far less, so this one buffer
  // is reused for every call and for the flush.
  std::vector<unsigned char> buf(frames * 5 / 4 + 7200 + 16384);
  const size_t chunk = 8192;
  for (size_t i = 0; i < frames; i += chunk) {
    int n = int(std::min(chunk, frames - i));
    // A mono call passes the left samples as both channel pointers.
    int got = lame_encode_buffer_ieee_float(gf, left + i, (right ? right : left) + i, n, buf.data(), int(buf.size()));
    if (got < 0) { std::fprintf(stderr, "assetgen: MP3 encoding failed\n"); std::exit(1); }
    out.append(reinterpret_cast<char*>(buf.data()), size_t(got));
  }
  // The flush emits the frames still held inside the encoder; without it the last part of the
  // sound would be lost.
  int got = lame_encode_flush(gf, buf.data(), int(buf.size()));
  if (got > 0) out.append(reinterpret_cast<char*>(buf.data()), size_t(got));
  // The first frame was a placeholder for the Info header: fill it in now.
  size_t tag = lame_get_lametag_frame(gf, buf.data(), buf.size());
  // The header overwrites the first tag bytes in place, and only when the stream already holds
  // that many.
  if (tag > 0 && tag <= out.size()) out.replace(0, tag, reinterpret_cast<char*>(buf.data()), tag);
  lame_close(gf);
  return out;
}

}  // namespace

std::string encodeMp3(const Stereo& pcm, int kbps) {
  return encode(pcm.left.data(), pcm.right.data(), pcm.frames(), 2, kbps);
}

std::string encodeMp3Mono(const std::vector<float>& pcm, int kbps) {
  return encode(pcm.data(), nullptr, pcm.size(), 1, kbps);
}

}  // namespace assetgen
