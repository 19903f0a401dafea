/*
 * Encodes packed 8-bit pixel buffers into PNG or JPEG bytes held in a std::string, entirely in
 * memory. Both PNG entry points go through encodePngRows and differ only in colour type and bytes
 * per pixel. libpng hands each output chunk to appendPng, which appends it to the string, and any
 * libpng failure ends the program through fail. encodeJpeg writes into a buffer that libjpeg
 * allocates, copies that buffer into the string, and then frees it.
 */
#include "image/encode.h"

#include <png.h>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <cstdlib>

namespace assetgen {
namespace {

// io_ptr is the std::string registered in png_set_write_fn, so libpng's chunks are appended in the
// order it emits them.
void appendPng(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), n);
}

// All output already lives in the string, so a flush has nothing to push.
void flushPng(png_structp) {}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "assetgen: %s\n", what);
  std::exit(1);
}

std::string encodePngRows(const std::vector<uint8_t>& pixels, int w, int h, int colorType, int channels) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // When png_create_write_struct fails, info stays null, so this one check covers both
  // allocations.
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) fail("libpng could not start");
  // libpng reports errors by longjmp back to this point. setjmp then returns nonzero and the
  // program exits at once.
  if (setjmp(png_jmpbuf(png))) fail("PNG encoding failed");
  png_set_write_fn(png, &out, appendPng, flushPng);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Level 9 is zlib's strongest setting: smaller files, slower encoding.
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  // Rows are tightly packed, so row y starts at y*w*channels; for example y=2, w=640 and RGB give
  // byte 3840.
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(pixels.data() + size_t(y * w * channels)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

std::string encodePng(const std::vector<uint8_t>& rgb, int w, int h) {
  return encodePngRows(rgb, w, h, PNG_COLOR_TYPE_RGB, 3);
}

std::string encodePngRgba(const std::vector<uint8_t>& rgba, int w, int h) {
  return encodePngRows(rgba, w, h, PNG_COLOR_TYPE_RGB_ALPHA, 4);
}

std::string encodeJpeg(const std::vector<uint8_t>& rgb, int w, int h, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buf, &size);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // Passing TRUE as force_baseline keeps the quantisation tables within baseline JPEG limits.
  jpeg_set_quality(&cinfo, quality, TRUE);
  // Full-resolution colour keeps the coloured text crisp.
  for (int i = 0; i < cinfo.num_components; ++i) {
    // A sampling factor of 1 on every component turns off chroma subsampling (4:4:4).
    cinfo.comp_info[i].h_samp_factor = 1;
    cinfo.comp_info[i].v_samp_factor = 1;
  }
  // Computes optimal Huffman tables, which makes the file smaller at the cost of extra work.
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // jpeg_write_scanlines advances next_scanline, so this offset walks the rows at w*3 bytes
    // each.
    JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(cinfo.next_scanline) * size_t(w) * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The bytes are copied before buf is freed. The caller frees buf because jpeg_mem_dest allocated
  // it.
  std::string out(reinterpret_cast<char*>(buf), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buf);
  return out;
}

}  // namespace assetgen
