/*
 * Reads and writes the user's settings as text made of [section] headers and 'name = value' lines.
 * parseSettings runs a Parser that walks the text line by line, applies each setting to a default
 * Settings and adds one line-numbered warning for each refused or repeated line. Key bindings are
 * only collected while the lines are read; settleKeys judges their clashes once, after the last
 * line. formatSettings writes the same sections back in the forms the parser reads. The file's
 * path comes from XDG_CONFIG_HOME or HOME; it is read up to a size limit and written whole once
 * its folder exists.
 */
#include "app/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "game/atomic_file.h"
#include "game/user_file.h"
#include "platform/platform.h"

namespace dv {

namespace {

// Indexed by KeyAction, in the same order as defaultKeyBindings; these are the names used on
// [keys] lines and in warnings.
constexpr const char* ACTION_NAMES[ACTION_COUNT] = {"forward", "back", "left", "right", "fire",
                                                    "bomb",    "jump", "view", "pause"};

// A file this long is not ours; reading stops there.
constexpr size_t MAX_FILE_BYTES = 64 * 1024;

// Blanks are space, tab and carriage return, so a CRLF line trims like an LF one; an all-blank
// text gives an empty view.
std::string_view trim(std::string_view s) {
  const char* blanks = " \t\r";
  const size_t a = s.find_first_not_of(blanks);
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(blanks);
  return s.substr(a, b - a + 1);
}

// Going through unsigned char keeps bytes above 127 from reaching tolower as negative values.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The whole text must be a base-10 number within lo..hi: '50%' fails on its trailing byte, '300'
// fails the range 0..100, and a number too large for long fails through errno. On failure out is
// not touched, so the default stays.
bool parseInt(std::string_view v, int32_t lo, int32_t hi, int32_t& out) {
  const std::string text(v);
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || n < lo || n > hi) return false;
  out = int32_t(n);
  return true;
}

// Case does not matter: 'On', 'YES' and '1' give true, 'off', 'No' and '0' give false; any other
// text leaves out as it was.
bool parseBool(std::string_view v, bool& out) {
  const std::string t = lower(v);
  const bool yes = t == "true" || t == "on" || t == "yes" || t == "1";
  const bool no = t == "false" || t == "off" || t == "no" || t == "0";
  if (yes || no) out = yes;
  return yes || no;
}

// Accepts only what strtof reads in full, such as '1.5' or '2e1'; 'nan' and 'inf' parse but fail
// isfinite, and anything beyond ±100 is refused.
bool parseFloat(std::string_view v, float& out) {
  const std::string text(v);
  if (text.empty()) return false;
  char* end = nullptr;
  const float f = std::strtof(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(f) || std::fabs(f) > 100.0f) return false;
  out = f;
  return true;
}

// The shortest text that reads back as the same float.
std::string floatText(float f) {
  // Tries 1 to 9 significant digits and stops at the first text that reads back equal; nine digits
  // are enough for any finite float. Example: 0.1f prints as '0.1' at one digit, and strtof gives
  // back the same float.
  char buffer[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(f));
    if (std::strtof(buffer, nullptr) == f) break;
  }
  return buffer;
}

// Well-formed UTF-8: no stray continuation bytes, overlong forms,
// surrogates or code points past U+10FFFF.
bool validUtf8(std::string_view s) {
  // Checks one sequence at a time. Lead bytes C0, C1 and F5..FF, and continuation bytes where a
  // lead is expected, get extra = 0 and fail.
  size_t i = 0;
  while (i < s.size()) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const size_t extra = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                       : lead >= 0xF0 && lead <= 0xF4 ? 3 : 0;
    // Fails when the sequence's last continuation byte would lie past the end of the text.
    if (extra == 0 || i + extra >= s.size()) return false;
    // Keeps only the lead byte's payload bits: 0x1F for a two-byte lead, 0x0F for three bytes,
    // 0x07 for four.
    uint32_t cp = lead & (0x7Fu >> (extra + 1));
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      cp = cp << 6 | (next & 0x3Fu);
    }
    // E0 80 80 decodes to 0, below 0x800, and fails as overlong; F4 90 80 80 decodes to 0x110000
    // and fails the upper bound; ED A0 80 gives 0xD800, a surrogate, and fails.
    const uint32_t least = extra == 1 ? 0x80u : extra == 2 ? 0x800u : 0x10000u;
    if (cp < least || cp > 0x10FFFFu || (cp >= 0xD800u && cp <= 0xDFFFu)) return false;
    i += extra + 1;
  }
  return true;
}

// A [keys] line that named a known action and an allowed key; its line number is kept so that a
// clash found later is reported at that line.
struct FileKey {
  KeyAction action;
  int32_t key;
  int line;
};

// Holds the state of one parse: the current section, the line number that warn puts in front of
// each warning, the key lines waiting for settleKeys, and the settings that have already acted.
struct Parser {
  Settings s;
  std::vector<std::string>& warnings;
  std::string section;
  int line = 0;
  std::vector<FileKey> fileKeys;  // in line order
  std::map<std::string, int> setOn;  // "section.name" -> the line whose value acts

  // Each warning carries the current line; settleKeys sets line back to a key's own line before it
  // warns about that key.
  void warn(const std::string& what) { warnings.push_back("line " + std::to_string(line) + ": " + what); }
  void bad(std::string_view name, std::string_view value, const char* expected) {
    warn(std::string(name) + ": '" + std::string(value) + "' is not " + expected + "; the default stays");
  }

  // A setting given twice keeps its first value: the later line is named
  // and ignored, whatever it says. A refused line sets nothing, so a good
  // line after it still acts.
  void setting(const std::string& name, std::string_view value) {
    // The key includes the section, so the same name in two sections counts as two settings.
    const std::string where = section + "." + name;
    const auto first = setOn.find(where);
    if (first != setOn.end()) {
      warn(name + " is already set on line " + std::to_string(first->second) + "; the first value stays");
      return;
    }
    const size_t warned = warnings.size();
    const size_t keysRead = fileKeys.size();
    apply(name, value);
    // A line counts as set only if it acted: on [keys], when keyBinding queued a binding;
    // elsewhere, when apply added no warning. An unknown name also warns, so it is never recorded,
    // and each repeat of it is reported as unknown again.
    const bool known = section == "keys" ? fileKeys.size() > keysRead : warnings.size() == warned;
    if (known) setOn.emplace(where, line);
  }

  void apply(const std::string& name, std::string_view value) {
    if (section == "audio" && name == "music_volume") {
      if (!parseInt(value, 0, 100, s.musicVolume)) bad(name, value, "0..100");
    } else if (section == "audio" && name == "effects_volume") {
      if (!parseInt(value, 0, 100, s.effectsVolume)) bad(name, value, "0..100");
    } else if (section == "display" && name == "fullscreen") {
      if (!parseBool(value, s.fullscreen)) bad(name, value, "true or false");
    } else if (section == "display" && name == "language") {
      // languageChosen is set only for an accepted value, because bad is reached through an early
      // return; formatSettings writes the language line only when it is set.
      const std::string v = lower(value);
      if (v == "ja" || v == "japanese") s.language = Language::Japanese;
      else if (v == "en" || v == "english") s.language = Language::English;
      else return bad(name, value, "ja or en");
      s.languageChosen = true;
    } else if (section == "controls" && name == "view") {
      const std::string v = lower(value);
      // formatSettings writes -1 back as first and any other value as third.
      if (v == "third") s.viewMode = 1;
      else if (v == "first") s.viewMode = -1;
      else bad(name, value, "third or first");
    } else if (section == "controls" && name == "mouse_sensitivity") {
      if (!parseFloat(value, s.mouseSensitivity)) bad(name, value, "a number");
    } else if (section == "keys") {
      keyBinding(name, value);
    } else {
      // Lines before any header have an empty section and end up here, as do lines under a '?'
      // section.
      warn("unknown setting '" + name + "'" + (section.empty() ? "" : " in [" + section + "]"));
    }
  }

  void keyBinding(const std::string& name, std::string_view value) {
    int action = 0;
    while (action < ACTION_COUNT && name != ACTION_NAMES[action]) ++action;
    if (action == ACTION_COUNT) return warn("unknown action '" + name + "'");
    // A 0 from keyFromName is taken to mean an unknown key name.
    const int key = pf::keyFromName(std::string(value).c_str());
    if (key == 0) return bad(name, value, "a key name");
    // Menu keys, and any code outside 1..255, are refused here, before clashes are judged.
    if (reservedKey(key)) return warn(name + ": " + pf::keyName(key) + " is kept for the menus; the default stays");
    fileKeys.push_back({KeyAction(action), key, line});
  }

  // Clashes are judged on the whole file, so that swapped keys read fine:
  // a key taken by an action the file leaves alone, or by an earlier line,
  // is refused on the later line.
  void settleKeys() {
    // Actions the file leaves alone hold their default keys from the start, so a file line asking
    // for one of those keys loses. Swapping works: with 'forward = S' and 'back = W', both actions
    // moved, so neither W nor S is taken and both lines are accepted.
    const KeyBindings defaults = defaultKeyBindings();
    bool moved[ACTION_COUNT] = {};
    for (const FileKey& f : fileKeys) moved[f.action] = true;
    std::vector<int32_t> taken;
    for (int a = 0; a < ACTION_COUNT; ++a)
      if (!moved[a]) taken.push_back(defaults[size_t(a)]);
    // Every file key is written in first, so actionBoundTo can find which action now holds a
    // clashing key.
    for (const FileKey& f : fileKeys) s.keys[size_t(f.action)] = f.key;
    // Lines are judged in file order: of two lines with the same key the earlier one wins, and the
    // later one is warned about at its own line.
    for (const FileKey& f : fileKeys) {
      if (std::find(taken.begin(), taken.end(), f.key) == taken.end()) {
        taken.push_back(f.key);
        continue;
      }
      const KeyAction other = actionBoundTo(s.keys, f.key, f.action);
      line = f.line;
      warn(std::string(ACTION_NAMES[f.action]) + ": " + pf::keyName(f.key) + " is already bound to " +
           (other == ACTION_COUNT ? "another action" : ACTION_NAMES[other]) + "; the default stays");
      // The refused action's default is added to taken, so a later line asking for that key is
      // refused as well.
      s.keys[size_t(f.action)] = defaults[size_t(f.action)];
      taken.push_back(defaults[size_t(f.action)]);
    }
    // A default given back may meet a key read for another action: then no
    // binding of the file can be trusted.
    for (int a = 0; a < ACTION_COUNT; ++a) {
      if (actionBoundTo(s.keys, s.keys[size_t(a)], KeyAction(a)) != ACTION_COUNT) {
        warnings.push_back(std::string("keys: ") + pf::keyName(s.keys[size_t(a)]) +
                           " would serve two actions; every key binding is back to its default");
        s.keys = defaults;
        return;
      }
    }
  }

  void parse(std::string_view text) {
    // Text past the limit is cut off; readSettingsFile reads one byte more than the limit so that
    // this warning can fire.
    if (text.size() > MAX_FILE_BYTES) {
      warnings.push_back("longer than " + std::to_string(MAX_FILE_BYTES) + " bytes; the rest is ignored");
      text = text.substr(0, MAX_FILE_BYTES);
    }
    while (!text.empty()) {
      ++line;
      // Lines split on \n only; a \r before it is removed by trim.
      const size_t eol = text.find('\n');
      const std::string_view raw = text.substr(0, eol);
      text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
      const std::string_view l = trim(raw);
      if (l.empty()) continue;
      // A comment needs # or ; as its first non-blank character; a # after a value is part of that
      // value.
      if (l[0] == '#' || l[0] == ';') {
        // Any other line with such bytes is refused on its own; a comment
        // would pass unseen and be gone with the next save.
        if (!validUtf8(l)) warn("a comment that is not UTF-8 text");
        continue;
      }
      if (l.front() == '[') {
        if (l.back() != ']') {
          warn("a section needs a closing ]");
          // '?' matches no known section, so each setting up to the next header is warned about as
          // unknown.
          section = "?";
        } else {
          // Headers ignore case and blanks inside the brackets, so '[ Audio ]' becomes audio. Each
          // setting under an unknown section still draws its own warning.
          section = lower(trim(l.substr(1, l.size() - 2)));
          if (section != "audio" && section != "display" && section != "controls" && section != "keys")
            warn("unknown section [" + section + "]");
        }
        continue;
      }
      const size_t eq = l.find('=');
      if (eq == std::string_view::npos) {
        warn("expected 'name = value'");
        continue;
      }
      // Only the first = splits the line, so a value may itself contain =. The name is
      // lower-cased; the value keeps its case for the parsers, which lower it where they need to.
      setting(lower(trim(l.substr(0, eq))), trim(l.substr(eq + 1)));
    }
    // Runs once after every line is read, so whether a binding clashes can depend on lines below
    // it.
    settleKeys();
  }
};

std::string envPath(const char* name) {
  const char* v = std::getenv(name);
  // Only an absolute path counts; an unset, empty or relative value gives an empty string.
  return v && v[0] == '/' ? v : "";
}


}  // namespace

KeyBindings defaultKeyBindings() {
  return {pf::KEY_W, pf::KEY_S, pf::KEY_A, pf::KEY_D, pf::KEY_Z, pf::KEY_X, pf::KEY_SPACE, pf::KEY_Q, pf::KEY_P};
}

const char* actionName(KeyAction action) {
  // An action outside the table gives an empty name instead of an index past ACTION_NAMES.
  return action >= 0 && action < ACTION_COUNT ? ACTION_NAMES[action] : "";
}

bool reservedKey(int32_t key) {
  switch (key) {
    case pf::KEY_ESCAPE: case pf::KEY_RETURN: case pf::KEY_UP: case pf::KEY_DOWN:
    case pf::KEY_LEFT: case pf::KEY_RIGHT: case pf::KEY_Y: case pf::KEY_TAB:
    case pf::KEY_F2: case pf::KEY_F11: case pf::KEY_F12:
      return true;
    default:
      // Apart from the menu keys, only codes 1..255 may be bound.
      return key <= 0 || key > 255;
  }
}

// Returns the first action other than except that holds key, or ACTION_COUNT when none does;
// passing ACTION_COUNT as except searches every action.
KeyAction actionBoundTo(const KeyBindings& keys, int32_t key, KeyAction except) {
  for (int a = 0; a < ACTION_COUNT; ++a)
    if (a != except && keys[size_t(a)] == key) return KeyAction(a);
  return ACTION_COUNT;
}

Settings parseSettings(std::string_view text, std::vector<std::string>& warnings) {
  // Starts from the Settings{} defaults; warnings are added to the caller's vector, which is never
  // cleared.
  Parser p{Settings{}, warnings, "", 0, {}, {}};
  p.parse(text);
  return p.s;
}

// Writes values in the forms the parser reads: true or false, first or third, and the sensitivity
// through floatText so that it reads back as the same float.
std::string formatSettings(const Settings& s) {
  std::string out =
      "# Dorvane settings, written by the game (F2 on the title menu).\n"
      "# Edit while the game is not running; a line it cannot read keeps its default.\n"
      "\n[audio]\n";
  out += "music_volume = " + std::to_string(s.musicVolume) + "\n";
  out += "effects_volume = " + std::to_string(s.effectsVolume) + "\n";
  out += "\n[display]\n";
  out += std::string("fullscreen = ") + (s.fullscreen ? "true" : "false") + "\n";
  // Without a chosen language only a commented line is written, so reading the file back leaves
  // languageChosen false.
  if (s.languageChosen)
    out += std::string("language = ") + (s.language == Language::English ? "en" : "ja") + "\n";
  else
    out += "# language = ja or en; without it the game follows the desktop's language\n";
  out += "\n[controls]\n";
  out += std::string("view = ") + (s.viewMode == -1 ? "first" : "third") + "\n";
  out += "mouse_sensitivity = " + floatText(s.mouseSensitivity) + "\n";
  out += "\n[keys]\n";
  for (int a = 0; a < ACTION_COUNT; ++a)
    out += std::string(ACTION_NAMES[a]) + " = " + pf::keyName(s.keys[size_t(a)]) + "\n";
  return out;
}

// Uses XDG_CONFIG_HOME when it is absolute, otherwise HOME/.config; returns an empty string when
// neither variable is usable.
std::string userSettingsPath() {
  std::string base = envPath("XDG_CONFIG_HOME");
  if (base.empty()) {
    const std::string home = envPath("HOME");
    if (home.empty()) return "";
    base = home + "/.config";
  }
  return base + "/dorvane/settings.ini";
}

SettingsRead readSettingsFile(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  int fd = -1;
  // fd is open only on Ok, and only that case reaches the read and the close below.
  switch (openUserFile(path, fd, error)) {
    case UserFileOpen::Missing: return SettingsRead::Missing;
    case UserFileOpen::Refused: return SettingsRead::Unreadable;
    case UserFileOpen::Ok: break;
  }
  // One byte past the limit tells the parser that there is more.
  const bool read = readUpTo(fd, MAX_FILE_BYTES + 1, text, error);
  ::close(fd);
  return read ? SettingsRead::Ok : SettingsRead::Unreadable;
}

bool writeSettingsFile(const std::string& path, const std::string& text, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  std::error_code ec;
  // create_directories makes each missing folder on the path, and folders that already exist leave
  // ec clear.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) {
    error = target.parent_path().string() + ": " + ec.message();
    return false;
  }
  // A path with no folder part is written relative to the working directory.
  return replaceFileWhole(path, text.data(), text.size(), error);
}

}  // namespace dv
