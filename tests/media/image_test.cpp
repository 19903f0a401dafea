// Pictures: files written here with SDL2_image load with their size and pixels.
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "media_fixture.h"
#include "platform/core/base/services.h"
#include "platform/core/image/image_store.h"

namespace pf::test {
namespace {

constexpr int W = 5, H = 3;

uint8_t channel(int x, int y, int c) { return uint8_t(x * 50 + y * 7 + c * 60); }

// Writes a W x H picture with a distinct colour per pixel.
bool savePicture(const std::string& path, bool jpeg) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      for (int c = 0; c < 3; ++c) p[c] = channel(x, y, c);
      p[3] = uint8_t(255 - x);
    }
  const int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 100) : IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return rc == 0;
}

using Images = MediaPlatform;

TEST_F(Images, APngLoadsWithItsSizeAndExactPixels) {
  const std::string path = tempPath("picture.png");
  ASSERT_TRUE(savePicture(path, false)) << IMG_GetError();
  const int image = loadImage(path.c_str());
  ASSERT_GE(image, 0);
  int w = 0, h = 0;
  ASSERT_TRUE(imageSize(image, w, h));
  EXPECT_EQ(w, W);
  EXPECT_EQ(h, H);
  const ImageData* data = findImage(image);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->rgba.size(), size_t(W * H * 4));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint8_t* p = &data->rgba[size_t((y * W + x) * 4)];
      for (int c = 0; c < 3; ++c) ASSERT_EQ(p[c], channel(x, y, c)) << x << "," << y << " channel " << c;
      ASSERT_EQ(p[3], 255 - x);
    }
}

TEST_F(Images, AJpegLoadsOpaqueWithItsSize) {
  const std::string path = tempPath("picture.jpg");
  ASSERT_TRUE(savePicture(path, true)) << IMG_GetError();
  const int image = loadImage(path.c_str());
  int w = 0, h = 0;
  ASSERT_TRUE(imageSize(image, w, h));
  EXPECT_EQ(w, W);
  EXPECT_EQ(h, H);
  const ImageData* data = findImage(image);
  for (size_t i = 3; i < data->rgba.size(); i += 4) ASSERT_EQ(data->rgba[i], 255);
}

TEST_F(Images, LoadsOfOnePathShareThePictureUnderNewHandles) {
  const std::string path = tempPath("shared.png");
  ASSERT_TRUE(savePicture(path, false));
  const int a = loadImage(path.c_str());
  const int b = loadImage(path.c_str());
  EXPECT_NE(a, b);
  EXPECT_EQ(findImage(a), findImage(b));
  const uint64_t id = findImage(a)->id;
  // After a release the handles are gone and a new decode gets a new id.
  releaseAllMedia();
  EXPECT_EQ(findImage(a), nullptr);
  const int c = loadImage(path.c_str());
  ASSERT_NE(findImage(c), nullptr);
  EXPECT_NE(findImage(c)->id, id);
}

TEST_F(Images, UnreadableFilesAndBadHandlesFailQuietly) {
  const std::string garbage = tempPath("garbage.png");
  std::FILE* f = std::fopen(garbage.c_str(), "wb");
  std::fputs("\x89PNG but then nothing useful", f);
  std::fclose(f);
  for (const std::string& path : {garbage, tempPath("missing.png")}) {
    EXPECT_EQ(loadImage(path.c_str()), -1) << path;
    ImageData data;
    std::string error;
    EXPECT_FALSE(loadImageFile(path, data, error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(loadImage(nullptr), -1);
  int w = 7, h = 7;
  EXPECT_FALSE(imageSize(-1, w, h));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_FALSE(imageSize(42, w, h));
}

// Only PNG and JPEG are decoded, whatever the name says: a picture of any
// other kind (here a BMP and an SVG, both of which the library could read)
// is refused with a reason.
TEST_F(Images, OnlyPngAndJpegAreDecoded) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  const std::string bmp = tempPath("really_a_bmp.png");
  ASSERT_EQ(SDL_SaveBMP(s, bmp.c_str()), 0);
  SDL_FreeSurface(s);
  const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>";
  ImageData data;
  std::string error;
  EXPECT_FALSE(loadImageFile(bmp, data, error));
  EXPECT_EQ(error, "not a PNG or JPEG picture");
  EXPECT_FALSE(loadImageMemory(reinterpret_cast<const uint8_t*>(svg.data()), svg.size(), data, error));
  EXPECT_EQ(error, "not a PNG or JPEG picture");
  // The real kinds still load from memory as from a file.
  const std::string png = tempPath("small.png");
  ASSERT_TRUE(savePicture(png, false));
  std::FILE* f = std::fopen(png.c_str(), "rb");
  std::vector<uint8_t> bytes(4096);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  ASSERT_TRUE(loadImageMemory(bytes.data(), bytes.size(), data, error)) << error;
  EXPECT_EQ(data.width, W);
  EXPECT_EQ(data.height, H);
}

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(f);
  }
  return bytes;
}

// A picture is refused by the size its header declares, before any decoding:
// a cut JPEG is otherwise filled in to its full declared size, so a few
// hundred bytes claiming 65408 x 799 cost seconds and hundreds of megabytes.
// Sizes up to the limit still decode. A PNG is refused as well when a chunk
// runs past the end of the file.
TEST_F(Images, PicturesAreRefusedByTheirDeclaredSizesBeforeDecoding) {
  const std::string pngPath = tempPath("size.png"), jpegPath = tempPath("size.jpg");
  ASSERT_TRUE(savePicture(pngPath, false));
  ASSERT_TRUE(savePicture(jpegPath, true));
  const std::vector<uint8_t> png = fileBytes(pngPath), jpeg = fileBytes(jpegPath);
  const uint8_t sof[2] = {0xFF, 0xC0};
  const size_t frame = size_t(std::search(jpeg.begin(), jpeg.end(), sof, sof + 2) - jpeg.begin());
  ASSERT_LT(frame + 9, jpeg.size());

  auto withSize = [&](bool isPng, uint32_t w, uint32_t h, bool fillBeforeFrame) {
    std::vector<uint8_t> b = isPng ? png : jpeg;
    if (isPng) {
      for (int i = 0; i < 4; ++i) {
        b[16 + size_t(i)] = uint8_t(w >> (24 - 8 * i));
        b[20 + size_t(i)] = uint8_t(h >> (24 - 8 * i));
      }
    } else {
      b[frame + 5] = uint8_t(h >> 8), b[frame + 6] = uint8_t(h);
      b[frame + 7] = uint8_t(w >> 8), b[frame + 8] = uint8_t(w);
      // Fill bytes and a comment, which libjpeg passes over on its way.
      if (fillBeforeFrame) b.insert(b.begin() + long(frame), {0xFF, 0xFF, 0xFE, 0x00, 0x04, 'h', 'i'});
    }
    return b;
  };
  struct Case {
    bool png;
    uint32_t w, h;
    bool fill;
    const char* error;  // nullptr: decodes
  };
  const Case cases[] = {
      {false, 65408, 799, false, "picture too large: 65408 x 799"},
      {false, 4097, 2, true, "picture too large: 4097 x 2"},
      {false, 3, 40000, true, "picture too large: 3 x 40000"},
      {false, 4096, 2, true, nullptr},
      {true, 5000, 1, false, "picture too large: 5000 x 1"},
      {true, 1, 0x7FFFFFFF, false, "picture too large: 1 x 2147483647"},
  };
  // A chunk that claims more bytes than the file has: libpng, skipping it,
  // would read past the end for seconds.
  std::vector<uint8_t> longChunk(png.begin(), png.begin() + 8);
  for (uint8_t b : std::initializer_list<uint8_t>{0x6E, 0x6E, 0x6E, 0x6E, 'n', 'n', 'n', 'n', 0, 0, 0, 0})
    longChunk.push_back(b);
  longChunk.insert(longChunk.end(), png.begin() + 8, png.end());
  ImageData data;
  std::string error;
  EXPECT_FALSE(loadImageMemory(longChunk.data(), longChunk.size(), data, error));
  EXPECT_EQ(error, "PNG chunk runs past the end of the file");
  // Cut off right after a damaged tRNS chunk: libpng warned about it for ever.
  const std::vector<uint8_t> cut = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x06, 0x00, 0x00, 0x00, 0x02, 0x02, 0x03, 0x00, 0x00, 0x00, 0x06, 0x33, 0x45, 0xcd, 0x00, 0x00, 0x00,
      0x0c, 0x50, 0x4c, 0x54, 0x45, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x9b,
      0xc0, 0x13, 0xdc, 0x00, 0x00, 0x00, 0x01, 0x74, 0x52, 0x4e, 0x53, 0x00, 0x60, 0x42, 0x60, 0x82};
  EXPECT_FALSE(loadImageMemory(cut.data(), cut.size(), data, error));
  EXPECT_EQ(error, "PNG ends before its last chunk (IEND)");

  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = withSize(c.png, c.w, c.h, c.fill);
    ImageData data;
    std::string error;
    const bool loaded = loadImageMemory(bytes.data(), bytes.size(), data, error);
    const std::string what = std::string(c.png ? "png " : "jpeg ") + std::to_string(c.w) + " x " + std::to_string(c.h);
    if (c.error) {
      EXPECT_FALSE(loaded) << what;
      EXPECT_EQ(error, c.error) << what;
    } else {
      ASSERT_TRUE(loaded) << what << ": " << error;
      EXPECT_EQ(data.width, int(c.w)) << what;
      EXPECT_EQ(data.height, int(c.h)) << what;
    }
  }
}

// Loaded lazily (the real game), a picture is decoded when first asked for;
// once a renderer holds its own copy it can let go of the pixels and decode
// them again later, under the same id. A picture damaged past its first bytes
// loads, then draws nothing, without being decoded again on every ask.
TEST_F(Images, LazyPicturesDecodeOnDemandAndCanLetGoOfTheirPixels) {
  const std::string path = tempPath("lazy.png"), damaged = tempPath("damaged.png");
  ASSERT_TRUE(savePicture(path, false)) << IMG_GetError();
  std::FILE* f = std::fopen(damaged.c_str(), "wb");
  std::fputs("\x89PNG but then nothing useful", f);
  std::fclose(f);
  decodeImagesLazily(true);
  const int image = loadImage(path.c_str());
  const int broken = loadImage(damaged.c_str());
  decodeImagesLazily(false);
  ASSERT_GE(image, 0);
  ASSERT_GE(broken, 0);
  const uint64_t id = imageId(image);
  EXPECT_NE(id, 0u);
  EXPECT_NE(imageId(broken), 0u);
  EXPECT_EQ(imageId(-1), 0u);

  const ImageData* first = findImage(image);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, id);
  const std::vector<uint8_t> pixels = first->rgba;
  ASSERT_EQ(pixels.size(), size_t(W * H * 4));

  releaseImagePixels(image);
  int w = 0, h = 0;
  EXPECT_TRUE(imageSize(image, w, h));
  EXPECT_EQ(w, W);
  EXPECT_EQ(h, H);
  const ImageData* again = findImage(image);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->id, id);
  EXPECT_EQ(again->rgba, pixels);

  EXPECT_EQ(findImage(broken), nullptr);
  EXPECT_EQ(findImage(broken), nullptr);
  EXPECT_FALSE(imageSize(broken, w, h));

  // A picture decoded at load keeps its pixels.
  const std::string eagerPath = tempPath("eager.png");
  ASSERT_TRUE(savePicture(eagerPath, false));
  const int kept = loadImage(eagerPath.c_str());
  const ImageData* keptData = findImage(kept);
  ASSERT_NE(keptData, nullptr);
  releaseImagePixels(kept);
  EXPECT_EQ(findImage(kept), keptData);
  EXPECT_EQ(keptData->rgba.size(), size_t(W * H * 4));
}

}  // namespace
}  // namespace pf::test
