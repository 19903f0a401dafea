// The pictures on the room's walls and ceiling around the table, and the
// rim's paint, written beside the stage model (model/) that maps them onto
// its faces.
#pragma once

#include "asset_set.h"

namespace assetgen {

// As the stage's materials name them.
inline constexpr const char* kRoomCeilingPicture = "room_ceiling.png";
inline constexpr const char* kRoomWindowWallPicture = "room_window.png";    // the wall at z = -14000
inline constexpr const char* kRoomDoorWallPicture = "room_door.png";        // x = -14000
inline constexpr const char* kRoomPictureWallPicture = "room_pictures.png";  // x = +14000
inline constexpr const char* kRoomShelfWallPicture = "room_shelf.png";      // z = +14000
inline constexpr const char* kRimPicture = "table_rim.png";                 // the rim's paint, repeating

void addRoomPictures(AssetSet& set);

}  // namespace assetgen
