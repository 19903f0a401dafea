// The language of the game's texts: Japanese unless the settings say
// English. The how-to pages and end pictures come in both languages.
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

// The picture for the current language; the Japanese one when the English
// one could not be loaded.
inline int trImage(int japanese, int english) {
  return language() == Language::English && english >= 0 ? english : japanese;
}

}  // namespace dv
