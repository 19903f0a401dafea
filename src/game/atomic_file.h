// Replacing a file whole, so that a write cut short (a kill, a full disk)
// never leaves a torn file: the save file, the settings and the replays.
#pragma once

#include <cstddef>
#include <string>

namespace dv {

// The one temporary name beside `path`: a write cut short leaves at most
// this file behind, and the next write reuses it.
std::string temporaryPathFor(const std::string& path);

// Writes `size` bytes to the temporary file, flushes it to disk, renames it
// over `path` and makes the rename durable. The folder must exist. A link
// at `path` to a regular file is written through (the link stays); a
// folder, FIFO, device or a link that loops or leads nowhere is left alone.
// False with "file: reason" in `error` when nothing was replaced (the
// temporary file is then removed).
bool replaceFileWhole(const std::string& path, const void* data, size_t size, std::string& error);

}  // namespace dv
