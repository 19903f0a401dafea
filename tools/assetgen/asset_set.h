// The whole generated asset set, held in memory as files relative to the
// game's run folder (model/..., image/..., sound/...).
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct AssetFile {
  std::string path;   // relative, with forward slashes
  std::string bytes;
};
using AssetSet = std::vector<AssetFile>;

void addModels(AssetSet& set);    // models/model_set.cpp
void addPictures(AssetSet& set);  // image/picture_set.cpp
void addSounds(AssetSet& set);    // audio/sound_set.cpp

// Not part of the run folder: the application icons, "<N>x<N>.png" for the
// sizes a desktop installs (image/icon.cpp).
void addIcons(AssetSet& set);

}  // namespace assetgen
