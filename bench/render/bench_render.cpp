// Frame time of the real renderer on a heavy scene, unpaced: a generated
// stage of 20 000 triangles, 500 instances of a 600-triangle sphere and a
// full HUD of text, bars and circles. Prints median and 95th-percentile
// milliseconds per frame and GL draw calls per frame, for the whole scene
// and for each part alone.
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bench/render/bench_render [frames] [shot.png]
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "scene_models.h"

namespace {

struct Parts {
  const char* name;
  bool stage, spheres, hud;
};

struct Scene {
  int stage = -1;
  std::vector<int> spheres;
};

void drawHud(int frame) {
  using pf::rgb;
  pf::setTextSize(16);
  pf::drawTextF(30, 430, rgb(120, 50, 50), "Score：%d", frame * 37);
  pf::drawTextF(280, 20, rgb(90, 90, 90), "Time %d:%2d", 4 - frame / 3600, 59 - (frame / 60) % 60);
  pf::drawRect(500, 420, 550, 440, rgb(100, 100, 255));
  pf::drawRect(550, 420, 600, 440, rgb(200, 200, 200));
  pf::drawCircle(511, 400, 10, rgb(100, 100, 255));
  pf::drawCircle(548, 400, 10, rgb(100, 100, 255));
  pf::drawRect(500, 450, 580, 470, rgb(255, 100, 100));
  pf::drawRect(580, 450, 600, 470, rgb(200, 200, 200));
  pf::drawRect(20, 450, 100, 470, rgb(255, 255, 100));
  pf::drawRect(100, 450, 140, 470, rgb(200, 200, 200));
  pf::drawRect(312, 240, 328, 241, rgb(55, 55, 55));
  pf::drawRect(320, 232, 321, 248, rgb(55, 55, 55));
  // A menu's worth of Japanese and English lines on top.
  pf::setTextSize(17);
  for (int i = 0; i < 12; ++i)
    pf::drawTextF(20, 60 + 24 * i, rgb(222, 222, 222), "続行 中止 ゲームスタート line %d: %d", i, frame);
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
  return v[i];
}

struct Result {
  std::vector<double> ms;
  double cpuMs = 0;                    // process CPU time, all threads (llvmpipe's too)
  pf::SdlBackend::DrawCounts counts;  // of the last frame
};

double cpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Draws `frames` frames of the parts, camera circling the table.
void run(const Parts& parts, const Scene& scene, int firstFrame, int frames, Result& result) {
  pf::SdlBackend* backend = pf::sdlBackend();
  const double cpuBefore = cpuMilliseconds();
  for (int f = firstFrame; f < firstFrame + frames; ++f) {
    const auto begin = std::chrono::steady_clock::now();
    backend->takeDrawCounts();
    pf::pumpMessages();
    pf::clearScreen();
    const float angle = float(f) * 0.01f;
    const pf::Vec3 tank{3000.0f * std::cos(angle), 150, 3000.0f * std::sin(angle)};
    pf::setCamera(tank + pf::Vec3{0, 300, 0} - pf::Vec3{std::cos(angle), 0, std::sin(angle)} * 600.0f,
                  pf::Vec3{0, 0, 0});
    pf::setLightPosition(tank);
    if (parts.stage) pf::drawModel(scene.stage);
    if (parts.spheres)
      for (int s : scene.spheres) pf::drawModel(s);
    if (parts.hud) drawHud(f);
    pf::present();
    result.counts = backend->takeDrawCounts();
    result.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
  }
  result.cpuMs += cpuMilliseconds() - cpuBefore;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("dorvane_bench_render_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string stagePath = (dir / "stage.mqo").string(), spherePath = (dir / "sphere.mqo").string();
  if (!bench::writeStage(stagePath, 100, 15000) || !bench::writeSphere(spherePath, 20, 16, 100)) {
    std::fprintf(stderr, "cannot write the scene's models into %s\n", dir.c_str());
    return 1;
  }

  pf::installSdlBackend();
  pf::setWindowCaption("Dorvane renderer benchmark");
  if (pf::start() != 0) {
    std::fprintf(stderr, "the SDL backend did not start (no display or no OpenGL 3.3)\n");
    return 1;
  }
  pf::sdlBackend()->setPacing(false);
  pf::setPointLight({0, 0, 0}, 90000, 0.1f, 0.0001f, 0);

  Scene scene;
  scene.stage = pf::loadModel(stagePath.c_str());
  pf::seedRandom(7);
  for (int i = 0; i < 500; ++i) {
    const int s = pf::loadModel(spherePath.c_str());
    // Spread over the middle of the table, where the camera looks.
    pf::setModelPosition(s, {float(pf::randomInt(6000) - 3000), 100, float(pf::randomInt(6000) - 3000)});
    pf::setModelRotation(s, {0, float(pf::randomInt(628)) * 0.01f, 0});
    scene.spheres.push_back(s);
  }
  std::printf("stage 20000 triangles, 500 spheres x 600 triangles, %d frames each, unpaced\n", frames);
  const Parts runs[] = {
      {"hud only", false, false, true},
      {"stage only", true, false, false},
      {"500 spheres only", false, true, false},
      {"whole scene", true, true, true},
  };
  // The parts take turns in rounds, so a busy moment of the machine does
  // not land on one of them only.
  const int rounds = 4, perRound = (frames + rounds - 1) / rounds;
  Result results[4];
  for (int i = 0; i < 4; ++i) run(runs[i], scene, 0, 10, results[i]);  // warm-up
  for (Result& r : results) r = Result{};
  for (int round = 0; round < rounds; ++round)
    for (int i = 0; i < 4; ++i) run(runs[i], scene, round * perRound, perRound, results[i]);
  std::printf("%-18s %14s %10s %12s %7s %10s\n", "per frame", "median ms", "p95 ms", "CPU ms/frame", "calls",
              "triangles");
  for (int i = 0; i < 4; ++i)
    std::printf("%-18s %14.2f %10.2f %12.2f %7d %10lld\n", runs[i].name, percentile(results[i].ms, 0.5),
                percentile(results[i].ms, 0.95), results[i].cpuMs / double(results[i].ms.size()),
                results[i].counts.drawCalls, static_cast<long long>(results[i].counts.triangles));
  if (argc > 2) {
    // The last frame of the whole scene, for a look.
    std::vector<uint8_t> rgba;
    pf::sdlBackend()->readScreen(rgba);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), pf::SCREEN_W, pf::SCREEN_H, 32,
                                                           pf::SCREEN_W * 4, SDL_PIXELFORMAT_RGBA32);
    if (!shot || IMG_SavePNG(shot, argv[2]) != 0) std::fprintf(stderr, "cannot save %s\n", argv[2]);
    SDL_FreeSurface(shot);
  }
  pf::shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
