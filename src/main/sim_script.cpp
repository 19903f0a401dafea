/*
 * Turns a line-based script into timed input events. parseScript reads the input line by line,
 * words splits each line and drops anything from '#' on, and Parser dispatches on the first word.
 * Parser keeps one clock, now_, in platform ticks; only wait and tap move it forward, and every
 * other command stamps its events with the current time, so events come out in time order.
 * Durations and the clock are bounded by MAX_TIMELINE_TICKS.
 */
#include "main/sim_script.h"

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/platform.h"

namespace sim {

namespace {

using Type = pf::InputEvent::Type;

constexpr int64_t TICKS_PER_FRAME = 50;  // 1/60 s of the 1/3000 s platform clock
constexpr int64_t TICKS_PER_MS = 3;

std::string lower(std::string s) {
  // The unsigned char cast keeps tolower defined for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

struct NamedKey {
  const char* name;
  int code;
};

// Names are matched after lowercasing, so "Enter" and "ENTER" both find "enter"; several names may
// share one code.
constexpr NamedKey KEY_NAMES[] = {
    {"escape", pf::KEY_ESCAPE}, {"esc", pf::KEY_ESCAPE}, {"q", pf::KEY_Q},
    {"w", pf::KEY_W},           {"y", pf::KEY_Y},        {"p", pf::KEY_P},
    {"enter", pf::KEY_RETURN},  {"return", pf::KEY_RETURN}, {"a", pf::KEY_A},
    {"s", pf::KEY_S},           {"d", pf::KEY_D},        {"z", pf::KEY_Z},
    {"x", pf::KEY_X},           {"space", pf::KEY_SPACE}, {"up", pf::KEY_UP},
    {"left", pf::KEY_LEFT},     {"right", pf::KEY_RIGHT}, {"down", pf::KEY_DOWN},
};

// What a name in down/up/tap presses: a key, a mouse button or the pad.
struct Control {
  Type down = Type::KeyDown, up = Type::KeyUp;
  int code = 0;
};

// Mouse-button and pad names are tried first. Anything else goes through keyCodeByName, so a hex
// code such as "0x1C" also names a key.
bool controlByName(const std::string& name, Control& out) {
  const std::string n = lower(name);
  if (n == "mouseleft") { out = {Type::ButtonDown, Type::ButtonUp, pf::MOUSE_LEFT}; return true; }
  if (n == "mouseright") { out = {Type::ButtonDown, Type::ButtonUp, pf::MOUSE_RIGHT}; return true; }
  if (n == "pad") { out = {Type::PadDown, Type::PadUp, 0}; return true; }
  const int code = keyCodeByName(name);
  if (code < 0) return false;
  out = {Type::KeyDown, Type::KeyUp, code};
  return true;
}

bool parseInt(const std::string& s, int64_t& out, int base = 10) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    out = std::stoll(s, &used, base);
  } catch (...) {
    return false;
  }
  // Fails on empty or out-of-range input and on trailing text: for "12x", stoll stops at 'x' with
  // used 2 of 3.
  return used == s.size();
}

// The furthest a script may reach on the clock: the clock's microseconds
// (ticks x 1000 / 3) must still fit in 64 bits, with room for the frames
// the run takes after the script's last event.
constexpr int64_t MAX_TIMELINE_TICKS = INT64_MAX / 2000;

// "30" or "30f" frames, "500ms" milliseconds, "2s" seconds.
bool parseDuration(const std::string& s, int64_t& ticks) {
  struct Unit {
    const char* suffix;
    int64_t ticks;
  };
  // Tried in order, so "ms" is tested before "s", and the empty suffix, meaning frames, comes
  // last. "500ms" gives 1500 ticks, "2s" 6000, and "30" and "30f" both 1500.
  static const Unit units[] = {{"ms", TICKS_PER_MS}, {"s", 1000 * TICKS_PER_MS}, {"f", TICKS_PER_FRAME}, {"", TICKS_PER_FRAME}};
  for (const Unit& u : units) {
    const std::string suffix = u.suffix;
    // Skips a non-empty suffix at least as long as the text, so no unit is taken with nothing
    // before it.
    if (s.size() <= suffix.size() && !suffix.empty()) continue;
    if (s.compare(s.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    int64_t n = 0;
    if (!parseInt(s.substr(0, s.size() - suffix.size()), n) || n < 0) return false;
    // Checked before multiplying, so n times the unit never exceeds MAX_TIMELINE_TICKS.
    if (n > MAX_TIMELINE_TICKS / u.ticks) return false;
    ticks = n * u.ticks;
    return true;
  }
  return false;
}

class Parser {
 public:
  explicit Parser(Script& out) : out_(out) {}

  // Returns an empty string on success, else the reason.
  std::string line(const std::vector<std::string>& w) {
    const std::string cmd = lower(w[0]);
    if (cmd == "wait") return wait(w);
    if (cmd == "down" || cmd == "up") return press(w, cmd == "down");
    if (cmd == "tap") return tap(w);
    if (cmd == "mouse") return mouse(w, Type::MouseTo);
    if (cmd == "move") return mouse(w, Type::MouseBy);
    if (cmd == "close") {
      if (w.size() != 1) return "close takes no argument";
      add(Type::Close, 0);
      return "";
    }
    return "unknown command '" + w[0] + "'";
  }

  int64_t now() const { return now_; }

 private:
  void add(Type type, int code, int x = 0, int y = 0, int64_t at = -1) {
    pf::InputEvent e;
    e.atTicks = at < 0 ? now_ : at;
    e.type = type;
    e.code = code;
    e.x = x;
    e.y = y;
    out_.events.push_back(e);
  }

  std::string wait(const std::vector<std::string>& w) {
    int64_t ticks = 0;
    if (w.size() != 2 || !parseDuration(w[1], ticks)) return "wait needs one duration (30, 30f, 500ms, 2s) within the clock's range";
    return advance(ticks);
  }

  std::string press(const std::vector<std::string>& w, bool down) {
    if (w.size() < 2) return w[0] + " needs at least one key";
    for (size_t i = 1; i < w.size(); ++i) {
      Control c;
      if (!controlByName(w[i], c)) return "unknown key '" + w[i] + "'";
      add(down ? c.down : c.up, c.code);
    }
    return "";
  }

  // tap KEY [DURATION]: held for the duration (1 frame by default); the
  // timeline moves past the release.
  std::string tap(const std::vector<std::string>& w) {
    Control c;
    if (w.size() < 2 || w.size() > 3) return "tap needs a key and an optional duration";
    if (!controlByName(w[1], c)) return "unknown key '" + w[1] + "'";
    int64_t ticks = TICKS_PER_FRAME;
    // A zero duration is refused, since it would put the press and the release at the same tick.
    if (w.size() == 3 && (!parseDuration(w[2], ticks) || ticks == 0)) return "bad tap duration '" + w[2] + "'";
    add(c.down, c.code);
    const std::string reason = advance(ticks);
    // The release is only added when the clock could move; on failure the returned reason ends the
    // parse anyway.
    if (reason.empty()) add(c.up, c.code);
    return reason;
  }

  std::string mouse(const std::vector<std::string>& w, Type type) {
    int64_t x = 0, y = 0;
    if (w.size() != 3 || !parseInt(w[1], x) || !parseInt(w[2], y)) return w[0] + " needs two integers";
    add(type, 0, int(x), int(y));
    return "";
  }

  std::string advance(int64_t ticks) {
    // Written as a subtraction so the test itself cannot overflow; now_ stays within
    // 0..MAX_TIMELINE_TICKS.
    if (ticks > MAX_TIMELINE_TICKS - now_) return "the timeline goes past the clock's range";
    now_ += ticks;
    return "";
  }

  Script& out_;
  int64_t now_ = 0;
};

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  // On a line without '#', find returns npos and substr keeps the whole line.
  std::istringstream in(text.substr(0, text.find('#')));
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

}  // namespace

int keyCodeByName(const std::string& name) {
  const std::string n = lower(name);
  for (const NamedKey& k : KEY_NAMES)
    if (n == k.name) return k.code;
  int64_t code = 0;
  // rfind at position 0 is a prefix test. "0x1C" lowercases to "0x1c", which stoll in base 16
  // reads as 28; that lies inside 1..255, so 28 is returned.
  if (n.rfind("0x", 0) == 0 && parseInt(n, code, 16) && code > 0 && code < 256) return int(code);
  return -1;
}

bool parseScript(std::istream& in, Script& out, std::string& error) {
  // out is cleared first, so a failed parse leaves only the events from lines before the bad one.
  out = Script{};
  Parser parser(out);
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    // Blank and comment-only lines still count, so the number in an error is the line of the file.
    ++number;
    const std::vector<std::string> w = words(text);
    if (w.empty()) continue;
    const std::string reason = parser.line(w);
    if (!reason.empty()) {
      error = "line " + std::to_string(number) + ": " + reason;
      return false;
    }
  }
  out.endTicks = parser.now();
  return true;
}

bool loadScript(const std::string& path, Script& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  return parseScript(in, out, error);
}

}  // namespace sim
