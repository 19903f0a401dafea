// String widths: the sum of the glyph advances at a size.
#include "platform/core/base/context.h"
#include "platform/core/text/font.h"
#include "platform/platform.h"

namespace pf {

int measureText(const std::string& utf8, int pixelSize) {
  int width = 0;
  for (uint32_t cp : decodeUtf8(utf8)) width += fontGlyph(cp, pixelSize).advance;
  return width;
}

int textWidth(const char* utf8) { return utf8 ? measureText(utf8, context().textSize) : 0; }

}  // namespace pf
