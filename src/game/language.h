// The language of the game's texts: Japanese unless the settings say
// English. The how-to pages and end pictures are bilingual artwork.
#pragma once

#include <cstdint>

namespace dv {

enum class Language : int32_t { Japanese, English };

Language language();
void setLanguage(Language language);

// The text for the current language.
inline const char* tr(const char* japanese, const char* english) {
  return language() == Language::English ? english : japanese;
}

}  // namespace dv
