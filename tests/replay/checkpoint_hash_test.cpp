// The hash of the checkpoints is XXH64: the reference implementation's
// values, for inputs that take each of its paths (empty, under 4, 8 and 32
// bytes, and longer than one 32-byte stripe) and for seeds, which chain the
// frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "replay/checkpoint.h"

namespace {

TEST(CheckpointHash, IsXxh64) {
  std::vector<uint8_t> hundred(100), thirtySeven(37);
  for (size_t i = 0; i < hundred.size(); ++i) hundred[i] = uint8_t(i % 251);
  for (size_t i = 0; i < thirtySeven.size(); ++i) thirtySeven[i] = uint8_t(i);
  const std::string abc = "abc", a = "a";
  const std::string sentence = "Nobody inspects the spammish repetition";
  struct Case {
    const void* data;
    size_t size;
    uint64_t seed, expected;
  };
  const Case cases[] = {
      {nullptr, 0, 0, 0xEF46DB3751D8E999ull},
      {nullptr, 0, 0x9E3779B1, 0xAC75FDA2929B17EFull},
      {a.data(), a.size(), 0, 0xD24EC4F1A98C6E5Bull},
      {abc.data(), abc.size(), 0, 0x44BC2CF5AD770999ull},
      {abc.data(), abc.size(), 1, 0xBEA9CA8199328908ull},
      {sentence.data(), sentence.size(), 0, 0xFBCEA83C8A378BF1ull},
      {thirtySeven.data(), thirtySeven.size(), 42, 0xAF8271614EB98A5Bull},
      {hundred.data(), hundred.size(), 0, 0x6AC1E58032166597ull},
      {hundred.data(), hundred.size(), 0x0123456789ABCDEFull, 0x40E8F4EC2207F62Cull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes");
    EXPECT_EQ(dv::xxh64(c.data, c.size, c.seed), c.expected);
  }
}

}  // namespace
