/*
 * Takes the replay option out of argv and loads its file. On success it stores in `opening` a
 * closure that plays the file in viewer mode and reports on stderr how the playback ended. A
 * different build id or an old format version only prints a note; only a missing file name or a
 * failed load makes main exit.
 */
#include "main/replay_option.h"

#include <cstdio>
#include <memory>
#include <string>

#include "replay/replay_files.h"
#include "replay/replay_sessions.h"

namespace dv {

namespace {

// Removes argv[at .. at + count) and shifts the rest down.
void drop(int& argc, char** argv, int at, int count) {
  // The loop also copies argv[argc], the terminating null pointer, so argv stays null-terminated.
  // For example, prog --replay f x with at 1 and count 2 ends as prog x with argc 2.
  for (int i = at; i + count <= argc; ++i) argv[i] = argv[i + count];
  argc -= count;
}

}  // namespace

bool takeReplayOption(int& argc, char** argv, Opening& opening) {
  opening = {};
  std::string path;
  bool given = false;
  // After a drop, i stays put, because the next argument has moved into slot i. When the option is
  // given more than once, the last path wins.
  for (int i = 1; i < argc;) {
    const std::string arg = argv[i];
    if (arg == "--replay") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "dorvane: --replay needs a file\n");
        return false;
      }
      path = argv[i + 1];
      given = true;
      drop(argc, argv, i, 2);
    } else if (arg.rfind("--replay=", 0) == 0) {
      // 9 is the length of "--replay=".
      path = arg.substr(9);
      given = true;
      drop(argc, argv, i, 1);
    } else {
      ++i;
    }
  }
  if (!given) return true;

  // Shared, so every copy of the closure uses the one replay loaded here.
  auto replay = std::make_shared<Replay>();
  std::string error;
  if (!loadReplayFile(path, *replay, error)) {
    std::fprintf(stderr, "dorvane: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  if (replay->buildId != buildId())
    std::fprintf(stderr, "dorvane: note: %s was recorded by %s, this is %s; it may play differently\n",
                 path.c_str(), replay->buildId.c_str(), buildId());
  if (replay->version < 2) std::fprintf(stderr, "dorvane: note: %s %s\n", path.c_str(), FORMAT_1_NOTE);
  opening = [replay, path](Game& game) {
    PlaybackOptions options;
    options.viewer = true;
    // Playback goes on past the first difference, and divergedAt reports where it began.
    options.stopAtDivergence = false;
    const PlaybackResult result = playReplay(game, *replay, options);
    if (result.divergedAt != 0)
      std::fprintf(stderr, "dorvane: note: %s diverges from the recorded game at frame %d; what followed is not it\n",
                   path.c_str(), result.divergedAt);
    else if (!result.stopped && endsAsRecorded(*replay, result))
      std::fprintf(stderr, "dorvane: %s played as recorded: %d frames, score %d\n", path.c_str(),
                   result.frames, result.score);
    return true;
  };
  return true;
}

}  // namespace dv
