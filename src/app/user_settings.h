// The settings in force for this run. The real game reads the player's file
// at start-up (useSettingsFile) and writes every change back to it; without
// that call — tests, the simulator without a file — nothing here acts and
// the game is exactly as it was.
#pragma once

#include <string>

#include "app/settings.h"

namespace dv {

struct Player;

// Reads `path` (a missing file means the defaults; a damaged one gives
// warnings on stderr naming its lines) and applies what needs no window:
// master volumes, language, key bindings, full screen at start. From now on
// changes are saved to `path`. Call before runApplication(). Without a
// language line in the file the game speaks `desktop`.
void useSettingsFile(const std::string& path, Language desktop = Language::Japanese);

// The language of a locale as the environment gives it (LC_ALL, LC_MESSAGES,
// LANG; the first set wins): ja* Japanese, any other language English, none
// or C / POSIX Japanese.
Language languageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);
// The same, read from this process's environment (the real game only: the
// simulator's runs must not depend on the machine).
Language desktopLanguage();
bool settingsInUse();
// Forgets the file and puts the platform and the language back to plain.
void stopUsingSettings();

const Settings& currentSettings();
// Applies `s` and saves it when it differs from the settings in force.
void changeSettings(const Settings& s);

// The view and sensitivity kept in the file, into the tank built at start-up.
void applySettingsTo(Player& tank);
// Picks up what changed elsewhere — the Options list, the view key, F11 —
// and saves it. Cheap when nothing changed; called once per menu pass.
void noteSettingsChanges();

// Points the game's key codes of the actions at the bound physical keys.
void applyKeyBindings(const KeyBindings& keys);

}  // namespace dv
