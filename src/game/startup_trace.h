// Start-up milestones for bench/startup: with DORVANE_TRACE_STARTUP set, one
// line per milestone on stderr, "dorvane: startup NAME NS", NS being the
// monotonic clock (CLOCK_MONOTONIC) in nanoseconds, comparable with the
// clock of the process that started the game.
#pragma once

namespace dv {

void traceStartup(const char* milestone);

}  // namespace dv
