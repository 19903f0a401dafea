// The player's settings and their file, settings.ini: plain "name = value"
// lines in sections, read and written whole. Nothing here touches the
// platform; user_settings.h applies them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/language.h"

namespace dv {

// The game actions a player may move to other keys. Each is known to the
// game by the code of its default key, which the key map feeds.
enum KeyAction : int32_t {
  ACTION_FORWARD, ACTION_BACK, ACTION_LEFT, ACTION_RIGHT, ACTION_FIRE,
  ACTION_BOMB, ACTION_JUMP, ACTION_VIEW, ACTION_PAUSE, ACTION_COUNT
};
using KeyBindings = std::array<int32_t, ACTION_COUNT>;  // physical key per action

KeyBindings defaultKeyBindings();
const char* actionName(KeyAction action);  // as in the file: "forward", "fire" ...

// Keys the menus and the platform need; never bound to an action.
bool reservedKey(int32_t key);

struct Settings {
  int32_t musicVolume = 100;     // %, master volume of the music
  int32_t effectsVolume = 100;   // %, of everything else
  bool fullscreen = false;
  Language language = Language::Japanese;
  // The file or the settings screen named the language. Otherwise the game
  // follows the desktop's, and the file keeps no language line.
  bool languageChosen = false;
  int32_t viewMode = 1;          // as Player::viewMode: 1 third person, -1 first
  float mouseSensitivity = 0.2f; // as Player::mouseSensitivity
  KeyBindings keys = defaultKeyBindings();
  bool operator==(const Settings&) const = default;
};

// The action other than `except` bound to `key`, or ACTION_COUNT.
KeyAction actionBoundTo(const KeyBindings& keys, int32_t key, KeyAction except);

// Reads settings text. What cannot be read keeps its default and adds a
// warning "line N: ..." to `warnings`; so does a setting given again, whose
// first value stays.
Settings parseSettings(std::string_view text, std::vector<std::string>& warnings);
std::string formatSettings(const Settings& s);

// The file: $XDG_CONFIG_HOME/dorvane/settings.ini, else
// ~/.config/dorvane/settings.ini; empty when neither is known.
std::string userSettingsPath();

enum class SettingsRead { Ok, Missing, Unreadable };
// `text` receives the file's bytes (for keeping a copy of a damaged file).
SettingsRead readSettingsFile(const std::string& path, std::string& text, std::string& error);
// Atomic: written beside the file, flushed, renamed over it; the folder is
// created when missing. False (with `error`) when nothing was replaced.
bool writeSettingsFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace dv
