// The browser build has no fontconfig and no installed fonts: the game's
// face comes with its data, cut down to the characters the game shows
// (tools/web/subset_font.py).
#include "platform/core/base/data_folder.h"
#include "platform/core/text/font_face.h"

namespace pf {

FontFile findJapaneseFont() { return FontFile{dataFilePath("font/dorvane-game-gothic.ttf"), 0}; }

}  // namespace pf
