// Writes small, valid seed inputs for the MP3, picture and replay fuzz
// targets: a few MP3 frames of each kind of stream the decoder meets, tiny
// PNG and JPEG pictures of each colour type, and short replays. Small seeds
// keep every fuzz input cheap, so the fuzzers spend their time on the
// decoders' edge cases rather than on decoding pixels and samples.
//
//   make_seeds MP3_FOLDER IMAGE_FOLDER REPLAY_FOLDER
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <lame/lame.h>
#include <png.h>

#include "replay/replay.h"

namespace {

using Bytes = std::vector<uint8_t>;

void writeFile(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "make_seeds: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// `frames` MPEG frames' worth of a tone; with `infoTag`, lame's gapless
// header frame first, as the game's own sounds have it.
Bytes mp3(int rate, int channels, int kbps, int frames, bool infoTag) {
  lame_global_flags* gf = lame_init();
  lame_set_in_samplerate(gf, rate);
  lame_set_out_samplerate(gf, rate);
  lame_set_num_channels(gf, channels);
  lame_set_mode(gf, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(gf, kbps);
  lame_set_VBR(gf, vbr_off);
  lame_set_bWriteVbrTag(gf, infoTag ? 1 : 0);
  lame_set_write_id3tag_automatic(gf, 0);
  if (lame_init_params(gf) < 0) {
    std::fprintf(stderr, "make_seeds: lame refused %d Hz at %d kbit/s\n", rate, kbps);
    std::exit(1);
  }
  const int samples = lame_get_framesize(gf) * frames;
  std::vector<float> left(static_cast<size_t>(samples)), right(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    left[size_t(i)] = 0.5f * std::sin(float(i) * 0.07f);
    right[size_t(i)] = 0.3f * std::sin(float(i) * 0.11f);
  }
  Bytes out(size_t(samples) * 5 / 4 + 7200);
  int n = lame_encode_buffer_ieee_float(gf, left.data(), right.data(), samples, out.data(), int(out.size()));
  if (n < 0) std::exit(1);
  const int tail = lame_encode_flush(gf, out.data() + n, int(out.size()) - n);
  if (tail < 0) std::exit(1);
  out.resize(size_t(n + tail));
  if (infoTag) {
    unsigned char tag[2880];
    const size_t size = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (size > 0 && size <= out.size()) std::copy(tag, tag + size, out.begin());
  }
  lame_close(gf);
  return out;
}

void appendPng(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// A w x h picture of `colourType` at `depth` bits; for a palette picture, a
// four-colour palette with one transparent entry.
Bytes png(int w, int h, int colourType, int depth, bool interlaced) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) std::exit(1);
  png_set_write_fn(png, &out, appendPng, nullptr);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, colourType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    png_set_PLTE(png, info, palette, 4);
    png_byte alpha[1] = {0};
    png_set_tRNS(png, info, alpha, 1, nullptr);
  }
  png_write_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<Bytes> rows(static_cast<size_t>(h), Bytes(rowBytes));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < h; ++y) {
    for (size_t x = 0; x < rowBytes; ++x) rows[size_t(y)][x] = uint8_t(x * 37 + size_t(y) * 91);
    if (colourType == PNG_COLOR_TYPE_PALETTE)  // indices within the palette
      for (auto& b : rows[size_t(y)]) b &= depth == 8 ? 3 : 0x33;
    pointers.push_back(rows[size_t(y)].data());
  }
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes jpeg(int w, int h, int components, int quality, bool progressive) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = components;
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  Bytes row(size_t(w * components));
  while (c.next_scanline < c.image_height) {
    for (size_t x = 0; x < row.size(); ++x) row[x] = uint8_t(x * 29 + c.next_scanline * 53);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&c);
  std::free(buffer);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_seeds MP3_FOLDER IMAGE_FOLDER REPLAY_FOLDER\n");
    return 2;
  }
  const std::string sound = argv[1], image = argv[2], replay = argv[3];
  // MPEG-1, -2 and -2.5 streams, mono and stereo, with and without the
  // gapless header; all but 44100 Hz go through the resampler.
  writeFile(sound + "/seed-44100-stereo-info.mp3", mp3(44100, 2, 64, 3, true));
  writeFile(sound + "/seed-44100-mono.mp3", mp3(44100, 1, 32, 2, false));
  writeFile(sound + "/seed-48000-stereo.mp3", mp3(48000, 2, 48, 2, false));
  writeFile(sound + "/seed-22050-mono-info.mp3", mp3(22050, 1, 16, 3, true));
  writeFile(sound + "/seed-8000-stereo.mp3", mp3(8000, 2, 16, 2, false));

  writeFile(image + "/seed-gray.png", png(3, 2, PNG_COLOR_TYPE_GRAY, 8, false));
  writeFile(image + "/seed-gray1.png", png(9, 3, PNG_COLOR_TYPE_GRAY, 1, false));
  writeFile(image + "/seed-gray-alpha.png", png(2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false));
  writeFile(image + "/seed-rgb.png", png(4, 3, PNG_COLOR_TYPE_RGB, 8, false));
  writeFile(image + "/seed-rgb16.png", png(2, 2, PNG_COLOR_TYPE_RGB, 16, false));
  writeFile(image + "/seed-rgba-interlaced.png", png(7, 7, PNG_COLOR_TYPE_RGB_ALPHA, 8, true));
  writeFile(image + "/seed-palette.png", png(5, 3, PNG_COLOR_TYPE_PALETTE, 8, false));
  writeFile(image + "/seed-palette2.png", png(6, 2, PNG_COLOR_TYPE_PALETTE, 2, false));
  writeFile(image + "/seed-gray.jpg", jpeg(8, 8, 1, 75, false));
  writeFile(image + "/seed-rgb.jpg", jpeg(16, 9, 3, 50, false));
  writeFile(image + "/seed-rgb-progressive.jpg", jpeg(9, 17, 3, 90, true));

  // A few frames of every kind of input, a pause, and a run state with a
  // cloud and a model left behind, ended each way a game can end; and the
  // same in format 1.
  dv::Replay r;
  r.buildId = dv::buildId();
  r.mode = 2;
  r.start.random = pf::Random(7).state();
  r.start.clouds.push_back({1, 3, pf::Vec3{1.5f, 0.0f, -2.0f}});
  pf::ModelPlacement model;
  model.useAxes = true;
  model.axisZ = {0, 0, -1};
  model.collisionReady = true;
  model.collisionAt = pf::translation({100, 0, -50});
  r.start.models.push_back({6, 1, model});
  for (int i = 0; i < 6; ++i) {
    dv::ReplayFrame f;
    f.keys.set(size_t(i * 40 + 4));
    f.mouseDx = i * 7 - 20;
    f.mouseDy = 3 - i;
    f.buttons = uint8_t(i % 4);
    f.paused = i == 3;
    r.frames.push_back(f);
    r.checkpoints.push_back(uint16_t(0x1111 * i));
  }
  r.finalCheckpoint = 0x0123456789ABCDEFull;
  r.finalScore = 1234;
  for (dv::ReplayEnd end : {dv::ReplayEnd::PlayedOut, dv::ReplayEnd::Aborted, dv::ReplayEnd::Closed}) {
    r.end = end;
    writeFile(replay + "/seed-end" + std::to_string(int(end)) + ".rpl", dv::encodeReplay(r));
  }
  dv::Replay format1 = r;
  format1.version = 1;
  format1.checkpoints.clear();
  format1.start.models.clear();
  for (dv::ReplayFrame& f : format1.frames) f.paused = false;
  writeFile(replay + "/seed-format1.rpl", dv::encodeReplay(format1));
  dv::Replay empty;
  empty.start.random = pf::Random(1).state();
  writeFile(replay + "/seed-empty.rpl", dv::encodeReplay(empty));
  return 0;
}
