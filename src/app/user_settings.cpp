#include "app/user_settings.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "game/access.h"
#include "game/language.h"
#include "game/user_file.h"
#include "platform/platform.h"
#include "player/player.h"

namespace dv {

namespace {

struct Session {
  bool inUse = false;
  std::string path;
  Settings settings;
  bool writable = true;        // false: the file exists but could not be read
  bool keepOriginal = false;   // it had problems: copy it aside before the first save
  bool warnedWrite = false;
};

Session& session() {
  static Session s;
  return s;
}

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
  // What the player wrote by hand survives, whole, beside the rewritten
  // file; without that copy the file is not written over at all.
  if (ss.keepOriginal) {
    std::string kept;
    if (!keepAside(ss.path, kept, error)) {
      std::fprintf(stderr, "dorvane: %s could not be copied aside (%s); so that its text is not lost, the "
                   "settings are not saved in this run\n", ss.path.c_str(), error.c_str());
      ss.writable = false;
      return;
    }
    if (!kept.empty()) std::fprintf(stderr, "dorvane: the unreadable settings were kept in %s\n", kept.c_str());
    ss.keepOriginal = false;
  }
  if (writeSettingsFile(ss.path, formatSettings(ss.settings), error)) {
    ss.warnedWrite = false;
  } else if (!ss.warnedWrite) {
    std::fprintf(stderr, "dorvane: settings not saved: %s\n", error.c_str());
    ss.warnedWrite = true;
  }
}

}  // namespace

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
        ss.keepOriginal = !warnings.empty();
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
