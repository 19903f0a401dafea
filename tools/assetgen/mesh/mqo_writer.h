// Writes a Mesh as a Metasequoia text document (one object). The game's world
// is left-handed and the format right-handed: Z is negated and the corner
// order kept, exactly undoing what the game's reader does.
#pragma once

#include <string>

#include "mesh/mesh.h"

namespace assetgen {

std::string writeMqo(const Mesh& mesh, const std::string& objectName);

}  // namespace assetgen
