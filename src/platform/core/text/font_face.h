// Locating the game's text face through fontconfig.
#pragma once

#include <string>

namespace pf {

struct FontFile {
  std::string path;  // empty when nothing was found
  int index = 0;     // face within the file (collections)
};

// IPAGothic if installed, else the first face (by path) that covers
// Japanese, else the first scalable face of any kind.
FontFile findJapaneseFont();

}  // namespace pf
