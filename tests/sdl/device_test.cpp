// The audio device (through SDL's disk driver and without any device),
// frame pacing in real time, and start-up without a display.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <memory>
#include <thread>

#include "platform/core/audio/sound_store.h"
#include "sdl_fixture.h"

extern char** environ;

namespace pf::test {
namespace {

// Sets an environment variable for the test's life.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class Device : public SdlPlatform {
 protected:
  // Restarts the platform with another audio driver.
  void restartWithAudio(const std::string& driver, const std::string& file = "") {
    shutdown();
    driver_.emplace("SDL_AUDIODRIVER", driver);
    if (!file.empty()) file_.emplace("SDL_DISKAUDIOFILE", file);
    ASSERT_EQ(start(), 0);
  }
  std::optional<ScopedEnv> driver_, file_;
};

TEST_F(Device, SoundReachesTheDeviceWhole) {
  const std::string file = tempPath("audio.raw");
  restartWithAudio("disk", file);
  ASSERT_TRUE(backend->audioOpen());

  // One second of a 440 Hz tone at half amplitude.
  auto pcm = std::make_shared<PcmBuffer>();
  pcm->sourceRate = 44100;
  pcm->sourceChannels = 2;
  const int frames = 44100;
  for (int i = 0; i < frames; ++i) {
    const float v = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * float(i) / 44100.0f);
    pcm->samples.push_back(v);
    pcm->samples.push_back(v);
  }
  const int sound = createSoundFromPcm(pcm, "tone");
  ASSERT_GE(sound, 0);
  setSoundVolume(sound, 255);
  playSound(sound, PlayMode::Once, true);
  for (int i = 0; i < 80; ++i) present();  // the tone, then a little silence
  SDL_Delay(300);                          // let the device drain its queue
  shutdown();

  // The disk driver writes the device's format as is: stereo float.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  ASSERT_TRUE(in);
  std::vector<float> samples(size_t(in.tellg()) / sizeof(float));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
  const size_t total = samples.size() / 2;
  size_t audible = 0, first = total, last = 0;
  float peak = 0;
  for (size_t f = 0; f < total; ++f) {
    const float v = std::fabs(samples[f * 2]);
    peak = std::max(peak, v);
    if (v > 1e-3f) {
      ++audible;
      first = std::min(first, f);
      last = f;
    }
  }
  std::printf("disk audio: %zu frames written, %zu audible, span %zu, peak %.3f\n", total, audible,
              last >= first ? last - first + 1 : 0, peak);
  EXPECT_NEAR(peak, 0.5f, 0.02f);
  // Every frame of the tone arrived (zero crossings aside), none twice.
  // (Its span may hold gaps where a loaded machine let the queue run dry.)
  EXPECT_GT(audible, size_t(frames * 0.99));
  EXPECT_LE(audible, size_t(frames));
  EXPECT_GE(last - first + 1, size_t(frames - 1));
  EXPECT_GT(total, size_t(frames)) << "the device ran for the whole second";
}

TEST_F(Device, NoAudioDeviceStillStartsSilently) {
  restartWithAudio("no-such-driver");
  EXPECT_FALSE(backend->audioOpen());
  const int sound = createSoundFromPcm(std::make_shared<PcmBuffer>(), "empty");
  playSound(sound, PlayMode::Loop, true);
  for (int i = 0; i < 3; ++i) present();
}

TEST_F(Device, PresentIsPacedToSixtyFramesPerSecond) {
  present();
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < 60; ++i) present();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("60 presents took %.3f s\n", seconds);
  EXPECT_GE(seconds, 0.9);  // a lower bound only: never faster than 60 per second
}

// ---- start-up without a display, in a child process with a changed environment

// Disabled: runs only in the child process that StartUp starts.
TEST(StartUpChild, DISABLED_ReturnsMinusOne) {
  installSdlBackend();
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(start(), -1);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("start() failed after %.3f s\n", seconds);
}

// Runs the child test with `unset` removed from and `set` added to the
// environment; true when it passed (and really ran).
bool runChild(const std::vector<std::string>& unset, const std::vector<std::string>& set, double& seconds) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool drop = false;
    for (const std::string& name : unset) drop |= entry.rfind(name + "=", 0) == 0;
    if (!drop) env.push_back(entry);
  }
  env.insert(env.end(), set.begin(), set.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const std::string output = std::filesystem::temp_directory_path() / ("dorvane_sdl_child_" + std::to_string(getpid()));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string exe = "/proc/self/exe", filter = "--gtest_filter=StartUpChild.DISABLED_ReturnsMinusOne",
              disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {exe.data(), filter.data(), disabled.data(), nullptr};
  pid_t pid = 0;
  const auto begin = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  // A hung start-up must not hang the test run.
  for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
  }
  std::ifstream in(output);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(output.c_str());
  std::printf("%s", text.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && text.find("[  PASSED  ] 1 test") != std::string::npos;
}

TEST(StartUp, FailsWithoutADisplayOrWithoutOpenGl) {
  struct Case {
    const char* what;
    std::vector<std::string> unset, set;
  };
  const Case cases[] = {
      {"no display", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {}},
      {"a video driver without OpenGL", {"SDL_VIDEODRIVER"}, {"SDL_VIDEODRIVER=dummy"}},
  };
  for (const Case& c : cases) {
    double seconds = 0;
    EXPECT_TRUE(runChild(c.unset, c.set, seconds)) << c.what;
    std::printf("%s: child done in %.3f s\n", c.what, seconds);
  }
}

}  // namespace
}  // namespace pf::test
