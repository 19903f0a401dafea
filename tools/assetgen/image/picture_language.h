// The two languages the pictures are drawn in. The Japanese pictures carry a
// short English line under each point; the English ones are English only,
// with the same layout and the same facts.
#pragma once

#include <string>

namespace assetgen {

enum class Lang { Japanese, English };

inline const char* pick(Lang lang, const char* japanese, const char* english) {
  return lang == Lang::English ? english : japanese;
}

// Where a picture of the language goes in the run folder: the English ones
// under image/en/ with the Japanese one's name.
inline std::string picturePath(Lang lang, const std::string& name) {
  return lang == Lang::English ? "image/en/" + name : "image/" + name;
}

}  // namespace assetgen
