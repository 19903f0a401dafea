// What another program shows on the X display, and keys typed to it through
// the XTest extension, as a player's keyboard would.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct _XDisplay;  // Xlib's Display

namespace installtest {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
  bool empty() const { return rgba.empty(); }
};

class XScreen {
 public:
  XScreen();  // the display of $DISPLAY
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  bool connected() const { return display_ != nullptr; }

  // The viewable top-level window of process `pid` (its _NET_WM_PID), or 0.
  unsigned long windowOf(pid_t pid) const;
  // The window's pixels now; empty when it cannot be read.
  Picture grab(unsigned long window) const;
  std::string title(unsigned long window) const;
  std::string windowClass(unsigned long window) const;  // WM_CLASS's class
  // Whether the window has asked the window manager for the whole screen
  // (_NET_WM_STATE_FULLSCREEN, as a property or as a request sent to the
  // root window since the last forgetRequests()). A display without a
  // window manager leaves the window's size alone.
  bool askedForFullscreen(unsigned long window);
  // Before starting a program: the server reuses the window ids of clients
  // that have gone.
  void forgetRequests();

  // Gives the window the keyboard, then presses and releases the key named
  // by its X keysym name ("Down", "Return", ...) for `holdMs`.
  void tapKey(unsigned long window, const char* keysymName, int holdMs);
  // Closes the connection of the program that owns `window`, as a window
  // manager's "kill" does: for that program the display is gone.
  void killClientOf(unsigned long window);

 private:
  void readRequests();

  ::_XDisplay* display_ = nullptr;
  std::set<unsigned long> fullscreenRequests_;
};

// Saves a picture as a PNG; false when it cannot be written.
bool savePng(const Picture& picture, const std::string& path);

}  // namespace installtest
