/*
 * Keeps the data folder in one static string and puts it in front of relative paths.
 */
#include "platform/core/base/data_folder.h"

#include "platform/platform.h"

namespace pf {

namespace {

std::string& folder() {
  static std::string f;
  return f;
}

}  // namespace

void setDataFolder(const char* path) { folder() = path ? path : ""; }

std::string dataFilePath(const std::string& path) {
  const std::string& f = folder();
  if (f.empty() || path.empty() || path.front() == '/') return path;
  // "data" with "sound/a.mp3" gives "data/sound/a.mp3"; "data/" gets no second slash.
  return f.back() == '/' ? f + path : f + "/" + path;
}

}  // namespace pf
