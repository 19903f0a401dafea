// The best score of each mode, kept in "savedata.dat": 16 bytes, four
// little-endian int32 in mode order. The file is in the working directory
// unless the program names another place (the real game keeps it in the
// user's data folder).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace dv {

struct Game;

inline constexpr const char* SAVE_FILE_NAME = "savedata.dat";

using ScoreRecord = std::array<int32_t, 4>;

// Where the record is read and written; SAVE_FILE_NAME until set ("" sets it
// back). Folders missing on the way to it are made (private to the user) by
// the first write.
void setSaveFilePath(std::string path);
const std::string& saveFilePath();

enum class SaveRead { Ok, Missing, Unreadable };

// Reads the record. A file shorter than 16 bytes gives 0 for the values it
// lacks; a missing or unreadable file (a folder, a FIFO, a link that loops
// or leads nowhere: never waited on) leaves `out` untouched, with the
// reason in `why` when given.
SaveRead readScoreRecord(ScoreRecord& out, std::string* why = nullptr);

// Replaces the file atomically: a temporary file beside it is written,
// flushed to disk and renamed over it, so a failed or interrupted write
// leaves the old file whole. A file longer than 16 bytes is first copied
// whole to savedata.dat.bad (or .bad.N), and not replaced when that copy
// fails. False when nothing was replaced.
bool writeScoreRecord(const ScoreRecord& record);

// Copies the file's four scores into game's highScores; a missing or
// unreadable file leaves them as they are.
void readHighScores(Game& game);

// Writes four zero scores, then reads them back into highScores.
void resetHighScores(Game& game);

// Stores `score` as the best of `mode` when it beats the stored one. A
// missing file counts as four zeros and is created; a file that exists but
// cannot be read is left alone. Does not touch Game's highScores. True when
// `score` is now the stored best and was not before (a new best replay).
bool recordHighScore(int32_t score, int32_t mode);

}  // namespace dv
