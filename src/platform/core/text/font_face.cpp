#include "platform/core/text/font_face.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <vector>

namespace pf {

namespace {

// Faces matching `pattern`, sorted by path so the choice does not depend on
// the order fontconfig happens to list them in.
std::vector<FontFile> listFaces(FcPattern* pattern) {
  std::vector<FontFile> faces;
  FcObjectSet* fields = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, fields);
  FcObjectSetDestroy(fields);
  if (!set) return faces;
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
    faces.push_back(FontFile{reinterpret_cast<const char*>(file), index});
  }
  FcFontSetDestroy(set);
  std::sort(faces.begin(), faces.end(), [](const FontFile& a, const FontFile& b) {
    return a.path != b.path ? a.path < b.path : a.index < b.index;
  });
  return faces;
}

FontFile firstFace(FcPattern* pattern) {
  std::vector<FontFile> faces = listFaces(pattern);
  FcPatternDestroy(pattern);
  return faces.empty() ? FontFile{} : faces.front();
}

FcPattern* scalable() {
  FcPattern* p = FcPatternCreate();
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  return p;
}

}  // namespace

static FontFile searchJapaneseFont() {
  FcPattern* byFamily = scalable();
  FcPatternAddString(byFamily, FC_FAMILY, reinterpret_cast<const FcChar8*>("IPAGothic"));
  FontFile f = firstFace(byFamily);
  if (!f.path.empty()) return f;

  FcPattern* byLang = scalable();
  FcLangSet* ja = FcLangSetCreate();
  FcLangSetAdd(ja, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddLangSet(byLang, FC_LANG, ja);
  FcLangSetDestroy(ja);
  f = firstFace(byLang);
  if (!f.path.empty()) return f;

  return firstFace(scalable());
}

FontFile findJapaneseFont() {
  if (!FcInit()) return {};
  const FontFile f = searchJapaneseFont();
  // The face is looked up once: give fontconfig's caches back, so a leak
  // checker (the sanitizer build) sees a clean exit.
  FcFini();
  return f;
}

}  // namespace pf
