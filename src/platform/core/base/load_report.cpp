/*
 * Prints each failing path once. Repeats are dropped by a set of paths already reported, guarded
 * by a mutex so that several threads can report.
 */
#include "platform/core/base/load_report.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace pf {

void reportLoadFailure(const std::string& path, const std::string& reason) {
  static std::mutex guard;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> lock(guard);
  if (!reported.insert(path).second) return;
  std::fprintf(stderr, "dorvane: cannot load %s: %s\n", path.c_str(), reason.c_str());
}

}  // namespace pf
