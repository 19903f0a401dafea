// F12: the 640 x 480 screen as a PNG in the user's pictures folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pf::sdl {

// $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of user-dirs.dirs in
// the config folder, else ~/Pictures; with "dorvane" appended. Empty when
// not even $HOME is known.
std::string screenshotFolder();

// A fresh timestamped file name in screenshotFolder() (created if need be):
// dorvane-YYYYMMDD-HHMMSS.png, with -2, -3 ... when taken within one second.
bool screenshotPath(std::string& path, std::string& error);

// RGBA, top row first. Written beside the target and renamed over it, so a
// half-written picture never carries the final name.
bool writePng(const std::vector<uint8_t>& rgba, int w, int h, const std::string& path, std::string& error);

}  // namespace pf::sdl
