/*
 * Reads what another X client shows and drives it with synthetic keys, all over one Xlib
 * connection opened in the constructor. Windows are found among the root window's children by
 * their _NET_WM_PID, read with XGetImage and turned into RGBA through the visual's channel masks.
 * The connection selects substructure events on the root window, so client messages sent there
 * queue up on it. readRequests drains that queue into a set of windows that asked for full screen;
 * forgetRequests empties the set before a new program starts, and askedForFullscreen consults it
 * along with the window's own _NET_WM_STATE. The error handler installed here ignores every X
 * error for the whole process.
 */
#include "install/x_screen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace installtest {

namespace {

// The window's pixel as 8-bit RGB, whatever the visual's channel masks.
uint8_t channel(unsigned long pixel, unsigned long mask) {
  // A zero mask returns 0 at once; without this, the loop below would never find a set bit.
  if (!mask) return 0;
  // Scales the masked bits to 0..255. For example, with mask 0xF800, shift is 11 and max is 31, so
  // a raw value of 16 gives 16*255/31 = 131 and 31 gives 255.
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const unsigned long max = mask >> shift;
  return uint8_t(((pixel & mask) >> shift) * 255 / max);
}

// A window that goes while it is looked at (the game ending) is an X error;
// Xlib's default handler would end the test program.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Returns -1 when the atom has never been interned (only_if_exists is True), when the property is
// missing, or when it is not a single 32-bit cardinal. Xlib hands format-32 data back as longs,
// hence the unsigned long read.
long propertyPid(Display* d, Window w) {
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
  if (pidAtom == None) return -1;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && count == 1 && format == 32)
    pid = long(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

}  // namespace

// The handler is set whether or not the display opened. Root substructure events are what let
// client messages sent to the root reach this connection.
XScreen::XScreen() : display_(XOpenDisplay(nullptr)) {
  XSetErrorHandler(ignoreErrors);
  if (display_) XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
}

XScreen::~XScreen() {
  if (display_) XCloseDisplay(display_);
}

// Looks only at direct children of the root window, and only at viewable ones. The first match
// wins.
unsigned long XScreen::windowOf(pid_t pid) const {
  if (!display_) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes a;
    if (propertyPid(display_, children[i]) == long(pid) && XGetWindowAttributes(display_, children[i], &a) &&
        a.map_state == IsViewable)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

Picture XScreen::grab(unsigned long window) const {
  Picture p;
  XWindowAttributes a;
  // An unmapped or vanished window gives an empty Picture, which callers test with empty().
  if (!display_ || !window || !XGetWindowAttributes(display_, window, &a) || a.map_state != IsViewable) return p;
  XImage* image = XGetImage(display_, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (!image) return p;
  p.width = a.width;
  p.height = a.height;
  p.rgba.resize(size_t(p.width) * size_t(p.height) * 4);
  // XGetPixel is called per pixel so that any depth or byte order is read the same way. Alpha is
  // always set opaque.
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      uint8_t* out = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
      out[0] = channel(pixel, image->red_mask);
      out[1] = channel(pixel, image->green_mask);
      out[2] = channel(pixel, image->blue_mask);
      out[3] = 255;
    }
  XDestroyImage(image);
  return p;
}

std::string XScreen::title(unsigned long window) const {
  char* name = nullptr;
  std::string out;
  if (display_ && XFetchName(display_, window, &name) && name) out = name;
  if (name) XFree(name);
  return out;
}

void XScreen::readRequests() {
  const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
  const Atom fullscreen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  // Requests to a window manager are client messages to the root window.
  XSync(display_, False);
  while (XPending(display_)) {
    XEvent e;
    XNextEvent(display_, &e);
    const XClientMessageEvent& m = e.xclient;
    // Action 1 is the EWMH "add" action. The fullscreen atom may sit in either of the two property
    // slots of the message.
    if (e.type == ClientMessage && m.message_type == state && m.format == 32 && m.data.l[0] == 1 &&
        (Atom(m.data.l[1]) == fullscreen || Atom(m.data.l[2]) == fullscreen))
      fullscreenRequests_.insert(m.window);
  }
}

// The queue is drained before the set is cleared. Otherwise a request from an ended program whose
// window id the server reuses would count for the new one.
void XScreen::forgetRequests() {
  if (!display_) return;
  readRequests();
  fullscreenRequests_.clear();
}

std::string XScreen::windowClass(unsigned long window) const {
  XClassHint hint{};
  std::string out;
  if (display_ && XGetClassHint(display_, window, &hint) && hint.res_class) out = hint.res_class;
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return out;
}

// Checks the sent requests first, then up to 64 atoms of the window's own _NET_WM_STATE property.
bool XScreen::askedForFullscreen(unsigned long window) {
  if (!display_ || !window) return false;
  readRequests();
  if (fullscreenRequests_.count(window)) return true;
  const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
  const Atom fullscreen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display_, window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullscreen;
  }
  if (data) XFree(data);
  return found;
}

void XScreen::tapKey(unsigned long window, const char* keysymName, int holdMs) {
  if (!display_) return;
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysymName));
  // Focus is set before the press so the key event goes to this window. The release follows after
  // holdMs, and each event is flushed so it is sent at once.
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XFlush(display_);
  std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XFlush(display_);
}

// XSync makes the kill reach the server before this returns, so a caller timing the program's end
// starts its clock after the connection is closed.
void XScreen::killClientOf(unsigned long window) {
  if (!display_) return;
  XKillClient(display_, window);
  XSync(display_, False);
}

// The surface borrows the picture's pixels without copying them. Its pitch of width*4 matches the
// tightly packed rows, and the picture must outlive the surface.
bool savePng(const Picture& picture, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgba.data()), picture.width,
                                                      picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace installtest
