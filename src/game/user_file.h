// The files the game keeps in the player's folders — the settings, the save
// file, the replays — can be anything by the time it looks: a FIFO, a
// device, a folder, a link that loops or leads nowhere, a file of
// gigabytes. These calls never block on such a thing, never throw, and
// never write over it.
#pragma once

#include <cstddef>
#include <string>

namespace dv {

enum class UserFileOpen { Ok, Missing, Refused };

// Opens `path` for reading without blocking. Only a regular file, or a link
// that leads to one, is opened (and, with `pipes`, a FIFO: a replay named on
// the command line may come through one). Anything else is Refused with what
// it is in `error` ("a FIFO, not a regular file"), as is a file that cannot
// be opened. Missing: nothing at all is at `path` (a link to nothing is
// Refused). The caller closes `fd`.
UserFileOpen openUserFile(const std::string& path, int& fd, std::string& error, bool pipes = false);

// Appends at most `limit` bytes of `fd` to `out`. False, with the reason in
// `error`, on a read error.
bool readUpTo(int fd, size_t limit, std::string& out, std::string& error);

// Where a write meant for `path` goes: `path` itself when nothing or a
// regular file is there, the file a link leads to when that is a regular
// file (the link stays). False, with what is there in `error`, for anything
// else: a folder, FIFO, device or socket, a link that loops or leads
// nowhere is never written over.
bool writeTargetFor(const std::string& path, std::string& target, std::string& error);

// Copies the file at `path` (through a link) byte for byte to the first
// free name of `path`.bad, `path`.bad.1, `path`.bad.2 ... beside it, and
// flushes the copy to disk. `kept` names the copy, or is empty when nothing
// is at `path`. False, with the reason in `error`, when no whole copy was
// made; nothing is then left behind.
bool keepAside(const std::string& path, std::string& kept, std::string& error);

// Writes all of `data`, through short writes and interruptions.
bool writeAll(int fd, const void* data, size_t size);

// The folder a path names its file in ("." for a bare name).
std::string folderOf(const std::string& path);

// Makes a new or renamed file's name in its folder survive a power cut
// (best effort: a folder that cannot be opened is left as it is).
void syncFolderOf(const std::string& path);

}  // namespace dv
