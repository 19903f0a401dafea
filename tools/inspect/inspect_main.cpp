// dorvane-inspect FILE... : loads each file by its extension and prints what
// it found. Exit status 0 when every file loaded, 1 otherwise.
#include <cstdio>
#include <exception>
#include <string>

#include "inspect.h"
#include "platform/core/audio/mp3_decoder.h"
#include "platform/core/image/image_store.h"
#include "platform/core/model/model_readers.h"

namespace inspect {

bool printSound(const std::string& path) {
  pf::PcmBuffer pcm;
  std::string error;
  if (!pf::decodeMp3File(path, pcm, error)) {
    std::fprintf(stderr, "%s: error: %s\n", path.c_str(), error.c_str());
    return false;
  }
  // Frames are counted at 44100 per second whatever sourceRate says, so 88200 frames print as 2000
  // ms.
  std::printf("%s: %lld ms, source %d Hz, %d channel(s)\n", path.c_str(),
              static_cast<long long>(pcm.frames() * 1000 / 44100), pcm.sourceRate, pcm.sourceChannels);
  return true;
}

bool printImage(const std::string& path) {
  pf::ImageData image;
  std::string error;
  if (!pf::loadImageFile(path, image, error)) {
    std::fprintf(stderr, "%s: error: %s\n", path.c_str(), error.c_str());
    return false;
  }
  std::printf("%s: %d x %d\n", path.c_str(), image.width, image.height);
  return true;
}

}  // namespace inspect

namespace {

bool inspectFile(const std::string& path) {
  using pf::hasExtension;
  // The extension alone picks the reader; .mqo and .pmd both go to the model printer.
  if (hasExtension(path, ".mqo") || hasExtension(path, ".pmd")) return inspect::printModel(path);
  if (hasExtension(path, ".vmd")) return inspect::printMotion(path);
  if (hasExtension(path, ".mp3")) return inspect::printSound(path);
  if (hasExtension(path, ".png") || hasExtension(path, ".jpg") || hasExtension(path, ".jpeg"))
    return inspect::printImage(path);
  // A file with an unrecognised extension counts as a failed load.
  std::fprintf(stderr, "%s: error: unknown file type\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Without any file argument, only the usage line is printed and the exit status is 1.
  if (argc < 2) {
    std::fprintf(stderr, "usage: dorvane-inspect FILE...\n");
    return 1;
  }
  bool allLoaded = true;
  for (int i = 1; i < argc; ++i) {
    bool ok = false;
    // An exception from a reader is reported against that file, counted as a failure, and the loop
    // goes on with the next file.
    try {
      ok = inspectFile(argv[i]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: error: %s\n", argv[i], e.what());
    }
    // ok is computed before the &&, so every file is still inspected after a failure, but the exit
    // status stays 1.
    allLoaded = allLoaded && ok;
  }
  return allLoaded ? 0 : 1;
}
