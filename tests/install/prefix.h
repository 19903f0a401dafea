// Where the tests find the installed game: the scratch prefix the
// install_into_prefix test installs into, in this build's layout. The package
// test (tests/package) points the same tests at the game its packages put on
// the system, naming the prefix and its folders in DORVANE_TEST_PREFIX,
// DORVANE_TEST_BINDIR and DORVANE_TEST_DATADIR (/usr, games,
// share/games/dorvane).
#pragma once

#include <cstdlib>
#include <string>

namespace installtest {

inline std::string setting(const char* variable, const char* otherwise) {
  const char* value = std::getenv(variable);
  return value && *value ? value : otherwise;
}

inline std::string installed(const std::string& relative) {
  return setting("DORVANE_TEST_PREFIX", INSTALL_PREFIX) + "/" + relative;
}
inline std::string program() { return installed(setting("DORVANE_TEST_BINDIR", INSTALL_BINDIR) + "/dorvane"); }
inline std::string dataFolder() { return installed(setting("DORVANE_TEST_DATADIR", INSTALL_DATADIR)); }
inline const std::string APP_ID = DORVANE_APP_ID;

}  // namespace installtest
