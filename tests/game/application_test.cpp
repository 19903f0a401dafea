// The whole application over the headless backend: start-up, the main loop
// and shut-down.
#include <unistd.h>

#include "app/application.h"
#include "app/title_menu.h"
#include "game/app_fixture.h"
#include "game/save_file.h"

namespace dvtest {
namespace {

// Runs runApplication itself, so it installs its own backend rather than using AppFixture, but
// keeps the same fresh temporary working directory per test.
class Application : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    char pattern[] = "/tmp/dorvane-app-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  pf::HeadlessBackend& install() {
    pf::HeadlessBackend& b = pf::installHeadless();
    // The backend is owned by the platform, so the reference stays valid for the whole test.
    b.onPresent = [this, &b] { frames_.push_back(b.presented()); };
    pf::InputEvent safety;
    // The safety close after 100 s of platform time ends a misdriven test instead of hanging it.
    safety.atTicks = 100 * pf::TICKS_PER_SECOND;
    safety.type = pf::InputEvent::Type::Close;
    b.schedule(safety);
    return b;
  }

  fs::path dir_, previous_;
  std::vector<std::vector<pf::DrawRecord>> frames_;
};

TEST_F(Application, EscapeHeldAtStartClosesWithoutTheTitleMenu) {
  pf::HeadlessBackend& b = install();
  b.setKey(pf::KEY_ESCAPE, true);
  EXPECT_EQ(dv::runApplication(), 0);
  EXPECT_EQ(b.caption, "Dorvane");
  ASSERT_EQ(frames_.size(), 1u);  // the title picture only
  EXPECT_TRUE(b.texts(frames_[0]).empty());
  // Closing at start writes no save file into the working directory.
  EXPECT_FALSE(fs::exists(dv::SAVE_FILE_NAME));
}

TEST_F(Application, ShowsTheMenuWithZeroScoresAndEndsOnQuit) {
  pf::HeadlessBackend& b = install();
  // Down to High scores, then on to Quit and Enter.
  auto at = [&b](int64_t ms, pf::InputEvent::Type type, int code) {
    pf::InputEvent e;
    // Times are absolute ticks from platform start, unlike inMs, which adds them to the current
    // clock.
    e.atTicks = ms * pf::TICKS_PER_MS;
    e.type = type;
    e.code = code;
    b.schedule(e);
  };
  using T = pf::InputEvent::Type;
  at(100, T::KeyDown, pf::KEY_DOWN);
  at(300, T::KeyUp, pf::KEY_DOWN);   // 12 frames held: High scores
  at(500, T::KeyDown, pf::KEY_DOWN);
  at(850, T::KeyUp, pf::KEY_DOWN);   // and on to Quit
  at(1000, T::KeyDown, pf::KEY_RETURN);
  at(1050, T::KeyUp, pf::KEY_RETURN);

  EXPECT_EQ(dv::runApplication(), 0);
  // A safety close would leave the platform closing, so false shows Quit ended the loop.
  EXPECT_FALSE(pf::isClosing());  // ended by Quit, not by the safety close
  bool sawScores = false;
  for (const auto& frame : frames_)
    if (textsAt(frame, 200, 110) == std::vector<std::string>{"簡単:0"} && hasText(frame, "ＶＥＬＴＯ:0")) sawScores = true;
  EXPECT_TRUE(sawScores);
  // Rows start at y 50 and are 30 apart, so Quit as the fifth row (index 4) puts the marker at
  // 170.
  EXPECT_EQ(markerY(frames_.back(), 30), 50 + 30 * 4);
}

TEST_F(Application, ReturnsMinusOneWhenThePlatformCannotStart) {
  struct NoDisplay : pf::HeadlessBackend {
    // Failing start must make runApplication return -1 before any frame is presented.
    int start(const std::string&, bool) override { return -1; }
  };
  auto backend = std::make_unique<NoDisplay>();
  NoDisplay& b = *backend;
  pf::installBackend(std::move(backend));
  EXPECT_EQ(dv::runApplication(), -1);
  EXPECT_EQ(b.presentCount(), 0);
  EXPECT_TRUE(b.frame().empty());
}

}  // namespace
}  // namespace dvtest
