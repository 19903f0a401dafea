#include "app/user_settings.h"

#include <cstdio>
#include <vector>

#include "game/access.h"
#include "game/language.h"
#include "game/user_file.h"
#include "platform/platform.h"
#include "player/player.h"

namespace dv {

namespace {

// A damaged file shows this many problems, then a count of the rest.
constexpr size_t WARNINGS_SHOWN = 12;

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

void useSettingsFile(const std::string& path) {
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
        for (size_t i = 0; i < warnings.size() && i < WARNINGS_SHOWN; ++i)
          std::fprintf(stderr, "dorvane: %s: %s\n", path.c_str(), warnings[i].c_str());
        if (warnings.size() > WARNINGS_SHOWN)
          std::fprintf(stderr, "dorvane: %s: %zu more problems\n", path.c_str(), warnings.size() - WARNINGS_SHOWN);
        ss.keepOriginal = !warnings.empty();
        break;
      }
    }
  }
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
