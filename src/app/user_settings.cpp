#include "app/user_settings.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/access.h"
#include "app/language.h"
#include "platform/platform.h"
#include "player/player.h"

namespace dv {

namespace {

struct Session {
  bool inUse = false;
  std::string path;
  Settings settings;
  bool writable = true;        // false: the file exists but could not be read
  std::string damagedText;     // the file as read, when it had problems
  bool warnedWrite = false;
};

Session& session() {
  static Session s;
  return s;
}

Language gLanguage = Language::Japanese;

void applyPlatform(const Settings& s) {
  pf::setMasterVolume(pf::SoundCategory::Music, s.musicVolume);
  pf::setMasterVolume(pf::SoundCategory::Effects, s.effectsVolume);
  if (pf::fullscreen() != s.fullscreen) pf::setFullscreen(s.fullscreen);
  applyKeyBindings(s.keys);
  setLanguage(s.language);
}

void save(Session& ss) {
  if (!ss.writable || ss.path.empty()) return;
  std::string error;
  // What the player wrote by hand survives beside the rewritten file.
  if (!ss.damagedText.empty()) {
    if (writeSettingsFile(ss.path + ".bad", ss.damagedText, error))
      std::fprintf(stderr, "dorvane: the unreadable settings were kept in %s.bad\n", ss.path.c_str());
    ss.damagedText.clear();
  }
  if (writeSettingsFile(ss.path, formatSettings(ss.settings), error)) {
    ss.warnedWrite = false;
  } else if (!ss.warnedWrite) {
    std::fprintf(stderr, "dorvane: settings not saved: %s\n", error.c_str());
    ss.warnedWrite = true;
  }
}

}  // namespace

Language language() { return gLanguage; }
void setLanguage(Language language) { gLanguage = language; }

void applyKeyBindings(const KeyBindings& keys) {
  const KeyBindings defaults = defaultKeyBindings();
  pf::resetKeyMap();
  // A moved action's own key goes quiet first, unless another action
  // takes it over just below.
  for (size_t a = 0; a < keys.size(); ++a)
    if (keys[a] != defaults[a]) pf::remapKey(defaults[a], 0);
  for (size_t a = 0; a < keys.size(); ++a)
    if (keys[a] != defaults[a]) pf::remapKey(keys[a], defaults[a]);
}

Language languageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  // The first of them that is set and not empty names the locale, as the
  // C library takes them for messages.
  const char* locale = "";
  for (const char* v : {lcAll, lcMessages, lang})
    if (v && *v) {
      locale = v;
      break;
    }
  const std::string_view name(locale);
  const std::string_view code = name.substr(0, name.find_first_of("_.@"));
  if (code.empty() || code == "C" || code == "POSIX" || code == "ja") return Language::Japanese;
  return Language::English;
}

Language desktopLanguage() {
  return languageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

void useSettingsFile(const std::string& path, Language desktop) {
  Session& ss = session();
  ss = Session{};
  ss.inUse = true;
  ss.path = path;
  if (path.empty()) {
    std::fprintf(stderr, "dorvane: no folder for the settings (HOME is not set); they will not be kept\n");
  } else {
    std::string text, error;
    switch (readSettingsFile(path, text, error)) {
      case SettingsRead::Missing:
        break;
      case SettingsRead::Unreadable:
        std::fprintf(stderr, "dorvane: %s: %s; using the default settings and leaving the file alone\n",
                     path.c_str(), error.c_str());
        ss.writable = false;
        break;
      case SettingsRead::Ok: {
        std::vector<std::string> warnings;
        ss.settings = parseSettings(text, warnings);
        // Every problem by its line: the player fixes them one by one.
        for (const std::string& w : warnings) std::fprintf(stderr, "dorvane: %s: %s\n", path.c_str(), w.c_str());
        if (!warnings.empty()) ss.damagedText = text;
        break;
      }
    }
  }
  if (!ss.settings.languageChosen) ss.settings.language = desktop;
  applyPlatform(ss.settings);
}

bool settingsInUse() { return session().inUse; }

void stopUsingSettings() {
  session() = Session{};
  pf::setMasterVolume(pf::SoundCategory::Music, 100);
  pf::setMasterVolume(pf::SoundCategory::Effects, 100);
  pf::resetKeyMap();
  setLanguage(Language::Japanese);
}

const Settings& currentSettings() { return session().settings; }

void changeSettings(const Settings& s) {
  Session& ss = session();
  if (!ss.inUse || s == ss.settings) return;
  ss.settings = s;
  applyPlatform(s);
  save(ss);
}

void applySettingsTo(Player& tank) {
  if (!settingsInUse()) return;
  tank.viewMode = currentSettings().viewMode;
  tank.mouseSensitivity = currentSettings().mouseSensitivity;
}

void noteSettingsChanges() {
  Session& ss = session();
  if (!ss.inUse) return;
  Settings s = ss.settings;
  s.viewMode = player().viewMode;
  s.mouseSensitivity = player().mouseSensitivity;
  s.fullscreen = pf::fullscreen();
  if (s == ss.settings) return;
  ss.settings = s;
  save(ss);
}

}  // namespace dv
