// The settings screen, opened from the title menu with F2 or Tab: music and
// effects volume, full screen, language and the key bindings. Every change
// applies at once and is saved (app/user_settings.h).
#pragma once

#include <cstdint>
#include <string>

namespace dv {

struct Game;

// Runs until Escape or Back; false when the window is closing.
bool runSettingsScreen(Game& game);

// What one pass draws, for the screen loop and for tests: clears, draws and
// presents. `page` 0 is the main list, 1 the key bindings; `message` is the
// line under the list (a prompt or a refusal), empty for none.
void drawSettingsScreen(int32_t page, int32_t row, const std::string& message);

inline constexpr int32_t SETTINGS_ROWS = 6;   // music, effects, full screen, language, keys, back
inline constexpr int32_t KEY_ROWS = 11;       // nine actions, reset, back

}  // namespace dv
