/*
 * Runs the two-page settings screen: a main list of volumes, full screen, language and a link to
 * the key bindings, and a page of the nine rebindable actions with reset and back.
 * runSettingsScreen loops once per frame: it pumps messages, keeps the title music going and notes
 * outside changes. It then lets handleKeys turn held keys into a Step and redraws through
 * drawSettingsScreen. Page, row, message and repeat counters live in one ScreenState that the
 * handlers rewrite in place. Every edit copies currentSettings(), changes the copy and hands it to
 * changeSettings, and a failed wait for a key release ends the screen as Closing.
 */
#include "app/settings_screen.h"

#include <algorithm>

#include "app/title_menu.h"
#include "app/user_settings.h"
#include "game/access.h"
#include "game/game.h"
#include "game/language.h"
#include "platform/platform.h"
#include "player/player.h"

namespace dv {

namespace {

constexpr pf::Color MENU_COLOR = pf::rgb(200, 200, 200);
constexpr pf::Color HIGHLIGHT_COLOR = pf::rgb(250, 222, 222);
constexpr pf::Color MESSAGE_COLOR = pf::rgb(250, 200, 120);

enum Page : int32_t { PAGE_MAIN = 0, PAGE_KEYS = 1 };
enum MainRow : int32_t { ROW_MUSIC = 0, ROW_EFFECTS, ROW_FULLSCREEN, ROW_LANGUAGE, ROW_KEYS, ROW_BACK };
// The key page puts its two extra rows right after the nine actions, so rows 0..8 index
// KeyBindings directly, 9 is reset and 10 is back, which is the KEY_ROWS count of 11.
constexpr int32_t KEY_ROW_RESET = ACTION_COUNT;
constexpr int32_t KEY_ROW_BACK = ACTION_COUNT + 1;
constexpr int32_t VOLUME_STEP = 5;
constexpr int LABEL_X = 70, VALUE_X = 330;

// Both tables follow the KeyAction order, so `action` must lie in 0..ACTION_COUNT-1.
const char* actionLabel(int32_t action) {
  static constexpr const char* JA[ACTION_COUNT] = {"前進", "後退", "左", "右", "攻撃",
                                                   "ボム", "ジャンプ・ホバー", "視点切り替え", "メニュー"};
  static constexpr const char* EN[ACTION_COUNT] = {"Forward", "Backward", "Left", "Right", "Fire",
                                                   "Bomb", "Jump / hover", "Switch view", "Pause menu"};
  return tr(JA[action], EN[action]);
}

std::string percent(int32_t v) { return std::to_string(v) + "%"; }

// The cursor marker goes 20 pixels left of the label, and a value column is drawn only when the
// value is non-empty.
void drawRow(int y, bool selected, const char* label, const std::string& value) {
  if (selected) pf::drawText(LABEL_X - 20, y, CURSOR_MARKER, MENU_COLOR);
  pf::drawText(LABEL_X, y, label, selected ? HIGHLIGHT_COLOR : MENU_COLOR);
  if (!value.empty()) pf::drawText(VALUE_X, y, value.c_str(), MENU_COLOR);
}

void drawMainPage(int32_t row) {
  const Settings& s = currentSettings();
  pf::drawText(50, 50, tr("設定", "Settings"), MENU_COLOR);
  // Rows sit 30 pixels apart from y 110, so Back (row 5) is at 260. The full-screen value reads
  // the window's own state rather than the stored flag, and the Key bindings and Back rows carry
  // no value.
  const std::string values[SETTINGS_ROWS] = {
      percent(s.musicVolume),
      percent(s.effectsVolume),
      pf::fullscreen() ? tr("オン", "On") : tr("オフ", "Off"),
      s.language == Language::English ? "English" : "日本語",
      "",
      "",
  };
  const char* labels[SETTINGS_ROWS] = {tr("音楽の音量", "Music volume"), tr("効果音の音量", "Effects volume"),
                                       tr("全画面表示", "Full screen"),   tr("言語 (Language)", "Language (言語)"),
                                       tr("キー設定", "Key bindings"),    tr("戻る", "Back")};
  for (int32_t i = 0; i < SETTINGS_ROWS; ++i) drawRow(110 + 30 * i, i == row, labels[i], values[i]);
  pf::drawText(50, 400, tr("↑↓：選択　←→：変更　Enter：決定　Esc：戻る", "Up/Down: choose  Left/Right: change  Esc: back"),
               MENU_COLOR);
  pf::drawText(50, 430, tr("F11：全画面の切り替え　F12：スクリーンショット", "F11: full screen  F12: screenshot"), MENU_COLOR);
}

void drawKeysPage(int32_t row) {
  const Settings& s = currentSettings();
  pf::drawText(50, 50, tr("キー設定", "Key bindings"), MENU_COLOR);
  for (int32_t a = 0; a < ACTION_COUNT; ++a) drawRow(85 + 25 * a, a == row, actionLabel(a), pf::keyName(s.keys[size_t(a)]));
  drawRow(85 + 25 * KEY_ROW_RESET, row == KEY_ROW_RESET, tr("初期設定に戻す", "Reset to defaults"), "");
  drawRow(85 + 25 * KEY_ROW_BACK, row == KEY_ROW_BACK, tr("戻る", "Back"), "");
  pf::drawText(50, 430, tr("Enter：キーを変更　Esc：戻る", "Enter: change the key  Esc: back"), MENU_COLOR);
}

struct ScreenState {
  int32_t page = PAGE_MAIN;
  int32_t row = 0;
  std::string message;
  int32_t upRepeat = 0, downRepeat = 0, leftRepeat = 0, rightRepeat = 0;
};

int32_t rowCount(const ScreenState& st) { return st.page == PAGE_MAIN ? SETTINGS_ROWS : KEY_ROWS; }

// As in the title menu: a held key acts on its first frame, then every 10.
bool repeated(int key, int32_t& counter) {
  if (!pf::keyHeld(key)) {
    counter = 0;
    return false;
  }
  const bool act = counter == 0;
  // The counter wraps at 10: held from frame 0 the key acts on frames 0, 10, 20 and so on, and
  // letting go resets it so the next press acts at once.
  counter = (counter + 1) % 10;
  return act;
}

void stepVolume(int32_t row, int sign) {
  Settings s = currentSettings();
  int32_t& v = row == ROW_MUSIC ? s.musicVolume : s.effectsVolume;
  // Steps of 5 kept within 0..100: 95 up gives 100, 100 up stays 100, and 0 down stays 0.
  v = std::clamp(v + sign * VOLUME_STEP, 0, 100);
  changeSettings(s);
  // Effects have no sound of their own here: let one be heard.
  if (row == ROW_EFFECTS) pf::playSound(player().shootSound, pf::PlayMode::Once, true);
}

void toggle(int32_t row) {
  Settings s = currentSettings();
  // The new value flips what pf::fullscreen() reports now, not the stored flag, so it stays right
  // after F11 has switched the window.
  if (row == ROW_FULLSCREEN) s.fullscreen = !pf::fullscreen();
  if (row == ROW_LANGUAGE) {
    s.language = s.language == Language::English ? Language::Japanese : Language::English;
    // Marks the language as picked by the player, so the file keeps it instead of following the
    // desktop.
    s.languageChosen = true;
  }
  changeSettings(s);
}

// Waits for the key of `action`. Escape cancels; a key that is reserved or
// already serves another action is refused and the wait goes on.
bool captureKey(int32_t action, ScreenState& st) {
  // The Enter that started the capture is still down; without this wait heldPhysicalKey would read
  // it and bind Enter at once.
  if (!pf::waitForRelease()) return false;
  st.message = std::string(tr("「", "Press a key for ")) + actionLabel(action) +
               tr("」のキーを押してください（Escで取り消し）", " (Esc cancels)");
  while (true) {
    if (pf::pumpMessages() != 0) return false;
    // Escape is checked before any key is read, so it can only cancel and is never bound.
    if (pf::keyHeld(pf::KEY_ESCAPE)) {
      st.message.clear();
      return pf::waitForRelease();
    }
    const int key = pf::heldPhysicalKey();
    if (key != 0) {
      const Settings& now = currentSettings();
      // The action itself is left out, so pressing the key it already has is accepted and simply
      // kept.
      const KeyAction other = actionBoundTo(now.keys, key, KeyAction(action));
      // Reserved keys are refused before the check for another action using the key.
      if (reservedKey(key)) {
        st.message = std::string(pf::keyName(key)) + tr("はメニュー用のキーです。別のキーを押してください",
                                                        " is kept for the menus; press another key");
      } else if (other != ACTION_COUNT) {
        st.message = std::string(pf::keyName(key)) + tr("は「", " is already used for ") + actionLabel(other) +
                     tr("」に使われています", "; press another key");
      } else {
        Settings s = now;
        s.keys[size_t(action)] = key;
        changeSettings(s);
        st.message.clear();
        return pf::waitForRelease();
      }
      // A refused key must be let go before another is read, or the same press would be refused
      // again on every pass.
      if (!pf::waitForRelease()) return false;
    }
    // Redraws on each pass so the prompt or refusal shows while waiting.
    drawSettingsScreen(st.page, st.row, st.message);
  }
}

enum class Step { Stay, Leave, Closing };

Step onEnter(ScreenState& st) {
  if (!pf::waitForRelease()) return Step::Closing;
  st.message.clear();
  if (st.page == PAGE_MAIN) {
    if (st.row == ROW_FULLSCREEN || st.row == ROW_LANGUAGE) toggle(st.row);
    // Opening the key page starts on its first row with fresh counters and no message; the Back
    // check below then sees row 0 and does not fire.
    if (st.row == ROW_KEYS) st = ScreenState{PAGE_KEYS, 0, "", 0, 0, 0, 0};
    if (st.row == ROW_BACK) return Step::Leave;
    return Step::Stay;
  }
  // Rows 0..8 are actions; a capture cut short by a failed release wait or a closing window closes
  // the screen.
  if (st.row < ACTION_COUNT) return captureKey(st.row, st) ? Step::Stay : Step::Closing;
  if (st.row == KEY_ROW_RESET) {
    Settings s = currentSettings();
    s.keys = defaultKeyBindings();
    changeSettings(s);
  }
  // Back puts the cursor on the Key bindings row of the main page, as Escape does.
  if (st.row == KEY_ROW_BACK) st = ScreenState{PAGE_MAIN, ROW_KEYS, "", 0, 0, 0, 0};
  return Step::Stay;
}

Step onSideways(ScreenState& st, int sign) {
  if (st.page != PAGE_MAIN) return Step::Stay;
  if (st.row == ROW_MUSIC || st.row == ROW_EFFECTS) {
    stepVolume(st.row, sign);
    return Step::Stay;
  }
  // Only the two toggle rows get here. They wait for release so one press flips once, while the
  // volume rows keep stepping every 10 frames while held.
  if (st.row != ROW_FULLSCREEN && st.row != ROW_LANGUAGE) return Step::Stay;
  toggle(st.row);
  return pf::waitForRelease() ? Step::Stay : Step::Closing;
}

Step handleKeys(ScreenState& st) {
  // Escape takes precedence over every other key this frame; on the key page it returns to the
  // main page instead of leaving.
  if (pf::keyHeld(pf::KEY_ESCAPE)) {
    if (!pf::waitForRelease()) return Step::Closing;
    if (st.page == PAGE_MAIN) return Step::Leave;
    st = ScreenState{PAGE_MAIN, ROW_KEYS, "", 0, 0, 0, 0};
    return Step::Stay;
  }
  if (pf::keyHeld(pf::KEY_RETURN)) return onEnter(st);
  // Up and Down may both act in one frame; Left is tried before Right, so at most one sideways
  // step is taken.
  if (repeated(pf::KEY_UP, st.upRepeat) && st.row > 0) st.row -= 1;
  if (repeated(pf::KEY_DOWN, st.downRepeat) && st.row < rowCount(st) - 1) st.row += 1;
  if (repeated(pf::KEY_LEFT, st.leftRepeat)) return onSideways(st, -1);
  if (repeated(pf::KEY_RIGHT, st.rightRepeat)) return onSideways(st, +1);
  return Step::Stay;
}

}  // namespace

void drawSettingsScreen(int32_t page, int32_t row, const std::string& message) {
  pf::clearScreen();
  if (page == PAGE_MAIN)
    drawMainPage(row);
  else
    drawKeysPage(row);
  // The message line at y 370 sits below the key page's last row (Back at 85 + 25 × 10 = 335).
  if (!message.empty()) pf::drawText(50, 370, message.c_str(), MESSAGE_COLOR);
  pf::present();
}

bool runSettingsScreen(Game& game) {
  // The key that opened the screen must not act in it, nor reopen it after.
  if (!pf::waitForRelease()) return false;
  ScreenState st;
  while (true) {
    if (pf::pumpMessages() != 0) return false;
    if (!pf::soundPlaying(game.titleMusic)) pf::playSound(game.titleMusic, pf::PlayMode::Loop, true);
    noteSettingsChanges();  // F11 pressed here shows at once
    const Step step = handleKeys(st);
    if (step == Step::Closing) return false;
    if (step == Step::Leave) return true;
    drawSettingsScreen(st.page, st.row, st.message);
  }
}

}  // namespace dv
