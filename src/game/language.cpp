/*
 * Holds the game's one text language, Japanese until setLanguage changes it.
 */
#include "game/language.h"

namespace dv {

namespace {
Language gLanguage = Language::Japanese;
}

Language language() { return gLanguage; }
void setLanguage(Language language) { gLanguage = language; }

}  // namespace dv
