// The generator is deterministic, and the run folder holds exactly its output.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

int run(const std::string& args) { return std::system((std::string(ASSETGEN_PATH) + " " + args + " > /dev/null").c_str()); }

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AssetGenerator, TwoRunsWriteIdenticalBytes) {
  fs::path base = fs::temp_directory_path() / ("dorvane-assetgen-" + std::to_string(::getpid()));
  fs::remove_all(base);
  ASSERT_EQ(run((base / "a").string()), 0);
  ASSERT_EQ(run((base / "b").string()), 0);
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(base / "a")) {
    if (!e.is_regular_file()) continue;
    fs::path other = base / "b" / fs::relative(e.path(), base / "a");
    EXPECT_EQ(slurp(e.path()), slurp(other)) << e.path();
    ++files;
  }
  // Models, motions, the room's and rim's pictures, the pictures (12 of them
  // again in English), sounds.
  EXPECT_EQ(files, 48 + 3 + 6 + 13 + 12 + 14);
  // Its own check mode agrees, and notices a changed file.
  EXPECT_EQ(run("--check " + (base / "a").string()), 0);
  std::ofstream(base / "a" / "model" / "orange.mqo", std::ios::app) << " ";
  EXPECT_NE(run("--check " + (base / "a").string()), 0);
  // A stray file in a folder below is noticed too.
  ASSERT_EQ(run((base / "a").string()), 0);
  std::ofstream(base / "a" / "image" / "en" / "how11.jpg") << " ";
  EXPECT_NE(run("--check " + (base / "a").string()), 0);
  fs::remove_all(base);
}

TEST(AssetGenerator, TheRunFolderIsCurrent) { EXPECT_EQ(run(std::string("--check ") + DORVANE_RUN_DIR), 0); }

}  // namespace
