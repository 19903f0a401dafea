/*
 * Turns environment values, passed in as arguments, into the data folder and the save file path.
 * Paths are checked with std::filesystem.
 */
#include "main/install_paths.h"

#include <filesystem>
#include <system_error>

namespace dv {

namespace fs = std::filesystem;

bool holdsGameData(const std::string& folder) {
  std::error_code ec;
  // An empty folder means the current one. The error_code overload returns false instead of
  // throwing when the path cannot be examined.
  return fs::is_regular_file(fs::path(folder.empty() ? "." : folder) / "image" / "title.png", ec);
}

std::string findDataFolder(const char* dataDirVariable, const std::string& executable) {
  // A set, non-empty variable is returned without checking it; main then tests it with
  // holdsGameData.
  if (dataDirVariable && *dataDirVariable) return dataDirVariable;
  if (!executable.empty()) {
    // lexically_normal folds the ".." away without touching the disk.
    const fs::path installed = (fs::path(executable).parent_path() / DORVANE_DATA_FROM_BIN).lexically_normal();
    if (holdsGameData(installed.string())) return installed.string();
  }
  return "";
}

std::string findSaveFile(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is ignored, and the path falls back to HOME.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/dorvane/savedata.dat";
  if (home && *home) return std::string(home) + "/.local/share/dorvane/savedata.dat";
  return "";
}

std::string executablePath() {
  std::error_code ec;
  // When the link cannot be read, "" makes findDataFolder skip the installed lookup.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

}  // namespace dv
