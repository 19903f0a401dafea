/*
 * Prints start-up milestones with steady-clock nanosecond stamps when DORVANE_TRACE_STARTUP is
 * set.
 */
#include "game/startup_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace dv {

void traceStartup(const char* milestone) {
  // Read once, on the first call; later changes to the variable are ignored.
  static const bool on = std::getenv("DORVANE_TRACE_STARTUP") != nullptr;
  if (!on) return;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  std::fprintf(stderr, "dorvane: startup %s %lld\n", milestone, static_cast<long long>(ns));
}

}  // namespace dv
