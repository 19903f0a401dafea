// Where the file readers look. The game names its files by relative paths
// ("model/…", "image/…", "sound/…"); they are taken from the data folder
// (pf::setDataFolder), or from the working directory while none is set.
#pragma once

#include <string>

namespace pf {

// `path` as the readers open it. Absolute paths are used as given.
std::string dataFilePath(const std::string& path);

}  // namespace pf
