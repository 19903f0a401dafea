// A temporary folder of one test process, made once and removed at exit.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace scratch {

// <tmp>/<prefix>_<pid>, created and handed to `fill` on the first call.
inline std::string processDir(const std::string& prefix,
                              const std::function<void(const std::filesystem::path&)>& fill) {
  static std::string removeAtExit;
  const std::filesystem::path d =
      std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  fill(d);
  if (removeAtExit.empty()) {
    removeAtExit = d.string();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
  }
  return d.string();
}

}  // namespace scratch
