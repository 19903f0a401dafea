// The game names its files by relative paths; with a data folder set, every
// kind of file — models, the motions beside a .pmd, pictures, sounds — is
// read from there whatever the working directory is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "assets/asset_paths.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty working directory, so nothing can be found through it.
    previous_ = fs::current_path();
    char pattern[] = "/tmp/dorvane-datafolder-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    empty_ = pattern;
    fs::current_path(empty_);
    pf::installHeadless();
    ASSERT_EQ(pf::start(), 0);
  }
  void TearDown() override {
    pf::shutdown();
    pf::setDataFolder("");
    fs::current_path(previous_);
    std::error_code ec;
    fs::remove_all(empty_, ec);
  }
  fs::path previous_, empty_;
};

TEST_F(DataFolder, RelativePathsAreReadFromIt) {
  for (const std::string& folder : {std::string(DORVANE_RUN_DIR), std::string(DORVANE_RUN_DIR) + "/"}) {
    SCOPED_TRACE(folder);
    pf::setDataFolder(folder.c_str());
    EXPECT_NE(pf::loadModel("model/table_BIG.mqo"), -1);
    EXPECT_NE(pf::loadImage("image/title.png"), -1);
    EXPECT_NE(pf::loadSound("sound/item.mp3"), -1);
    // The motions are found beside the model, in the data folder too.
    const int apple = pf::loadModel("model/apple.pmd");
    ASSERT_NE(apple, -1);
    EXPECT_NE(pf::attachAnimation(apple, 0), -1);
    pf::shutdown();  // drops the caches, so the next folder is read afresh
    ASSERT_EQ(pf::start(), 0);
  }
}

TEST_F(DataFolder, WithoutOneRelativePathsAreReadFromTheWorkingDirectory) {
  pf::setDataFolder(DORVANE_RUN_DIR);
  pf::setDataFolder("");
  EXPECT_EQ(pf::loadImage("image/title.png"), -1);
  EXPECT_EQ(pf::loadModel("model/orange.mqo"), -1);
  EXPECT_EQ(pf::loadSound("sound/item.mp3"), -1);
  fs::create_directory_symlink(fs::path(DORVANE_RUN_DIR) / "image", empty_ / "image");
  EXPECT_NE(pf::loadImage("image/title.png"), -1);
}

TEST_F(DataFolder, AbsolutePathsAreUsedAsGiven) {
  pf::setDataFolder("/nowhere");
  EXPECT_NE(pf::loadImage(assets_test::runPath("image/title.png").c_str()), -1);
  EXPECT_NE(pf::loadModel(assets_test::runPath("model/orange.mqo").c_str()), -1);
  EXPECT_NE(pf::loadSound(assets_test::runPath("sound/item.mp3").c_str()), -1);
  EXPECT_EQ(pf::loadImage("image/title.png"), -1);
}

}  // namespace
