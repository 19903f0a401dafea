/*
 * Installs two process-wide handlers. An Xlib I/O error handler writes one line to stderr and ends
 * the process at once with status 1. A SIGHUP handler raises SIGTERM instead.
 */
#include "platform/sdl/display_loss.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace pf {

namespace {

[[noreturn]] int onDisplayLost(Display*) {
  static const char message[] = "dorvane: the connection to the display was lost; quitting\n";
  const ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
  (void)ignored;
  ::_exit(1);
}

void onHangup(int) {
  // SDL's own SIGTERM handler only marks a quit as pending: safe here.
  std::raise(SIGTERM);
}

}  // namespace

void endProgramOnDisplayLoss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  // Only under SDL's x11 driver; with any other driver no handler is set.
  if (driver && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(onDisplayLost);
}

void treatHangupAsClose() {
  struct sigaction action {};
  action.sa_handler = onHangup;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}

}  // namespace pf
