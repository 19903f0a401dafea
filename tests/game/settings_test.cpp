// The player's settings: the file's text both ways, damaged files, the
// session that applies and saves them, key bindings in the input layer, and
// the settings screen reached from the title menu.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <fstream>
#include <iterator>

#include "app/settings.h"
#include "app/settings_screen.h"
#include "app/title_menu.h"
#include "app/user_settings.h"
#include "common/fifo_watch.h"
#include "common/file_size_limit.h"
#include "game/app_fixture.h"
#include "game/language.h"
#include "platform/core/audio/sound_store.h"

namespace dvtest {
namespace {

using dv::Language;
using dv::Settings;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Settings unusual() {
  Settings s;
  s.musicVolume = 35;
  s.effectsVolume = 0;
  s.fullscreen = true;
  s.language = Language::English;
  s.languageChosen = true;
  s.viewMode = -1;
  // Steps of the Options list leave floats no short decimal names exactly.
  s.mouseSensitivity = float(double(0.2f) + 3 * double(0.01f));
  s.keys[dv::ACTION_FORWARD] = pf::KEY_S;  // forward and back swapped
  s.keys[dv::ACTION_BACK] = pf::KEY_W;
  s.keys[dv::ACTION_FIRE] = pf::keyFromName("Left Ctrl");
  s.keys[dv::ACTION_JUMP] = pf::keyFromName("Keypad 0");
  return s;
}

TEST(SettingsText, EverySettingSurvivesTheFileBothWays) {
  Settings negative;
  negative.mouseSensitivity = -0.05f;
  for (const Settings& s : {Settings{}, unusual(), negative}) {
    std::vector<std::string> warnings;
    const std::string text = dv::formatSettings(s);
    EXPECT_EQ(dv::parseSettings(text, warnings), s) << text;
    EXPECT_TRUE(warnings.empty()) << text;
  }
  // Written for people: names and words, not numbers of keys.
  const std::string text = dv::formatSettings(unusual());
  for (const char* line : {"music_volume = 35\n", "fullscreen = true\n", "language = en\n", "view = first\n",
                           "fire = Left Ctrl\n", "jump = Keypad 0\n", "forward = S\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// Each damaged line is named, keeps its default, and spoils nothing else.
TEST(SettingsText, ADamagedLineKeepsItsDefaultAndIsNamed) {
  struct Case {
    const char* section;
    const char* line;
    const char* warning;  // part of the message for line 4
  };
  const Case cases[] = {
      {"audio", "music_volume = 150", "music_volume"},
      {"audio", "music_volume = loud", "music_volume"},
      {"audio", "effects_volume =", "effects_volume"},
      {"display", "fullscreen = maybe", "fullscreen"},
      {"display", "language = fr", "language"},
      {"controls", "view = sideways", "view"},
      {"controls", "mouse_sensitivity = nan", "mouse_sensitivity"},
      {"controls", "mouse_sensitivity = 1e30", "mouse_sensitivity"},
      {"keys", "bomb = NoSuchKey", "bomb"},
      {"keys", "bomb = Escape", "kept for the menus"},
      {"keys", "fire = X", "already bound to bomb"},
      {"keys", "dance = J", "unknown action"},
      {"audio", "colour = red", "unknown setting"},
      {"graphics", "colour = red", "unknown section"},
      {"audio", "just words", "name = value"},
      {"audio", "[graphics", "closing ]"},
      {"audio", "\x01\xff\xfe garbage \x80", "name = value"},
  };
  for (const Case& c : cases) {
    // Line 4 is the damaged one; the readable lines around it act.
    const std::string text = std::string("[audio]\nmusic_volume = 40\n[") + c.section + "]\n" + c.line +
                             "\n[display]\nlanguage = en\n[keys]\nforward = I\n[audio]\neffects_volume = 70\n";
    std::vector<std::string> warnings;
    const Settings s = dv::parseSettings(text, warnings);
    ASSERT_FALSE(warnings.empty()) << c.line;
    const int lineOfSection = std::string(c.section) == "graphics" ? 3 : 4;
    EXPECT_EQ(warnings[0].rfind("line " + std::to_string(lineOfSection) + ": ", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    EXPECT_EQ(s.musicVolume, 40) << c.line;
    EXPECT_EQ(s.effectsVolume, 70) << c.line;
    EXPECT_EQ(s.language, Language::English) << c.line;
    dv::KeyBindings expected = dv::defaultKeyBindings();
    expected[dv::ACTION_FORWARD] = pf::keyFromName("I");
    EXPECT_EQ(s.keys, expected) << c.line;
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(s.mouseSensitivity, 0.2f);
  }
}

// Keys are judged on the whole file: swaps read fine; a key already taken
// is refused on the later line; when even the defaults clash, every binding
// goes back to its default.
TEST(SettingsText, ClashingKeysAreRefusedOnTheLaterLine) {
  struct Case {
    const char* keys;
    std::vector<std::pair<dv::KeyAction, const char*>> bound;  // beyond the defaults
    const char* warning;                                       // "" for none
  };
  const Case cases[] = {
      {"fire = X\nbomb = Z\n", {{dv::ACTION_FIRE, "X"}, {dv::ACTION_BOMB, "Z"}}, ""},
      {"bomb = B\nfire = X\n", {{dv::ACTION_FIRE, "X"}, {dv::ACTION_BOMB, "B"}}, ""},
      {"fire = B\nbomb = B\n", {{dv::ACTION_FIRE, "B"}}, "line 3: bomb: B is already bound to fire"},
      {"jump = Q\n", {}, "line 2: jump: Q is already bound to view"},
      {"forward = Z\nfire = Z\n", {}, "every key binding is back to its default"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    const Settings s = dv::parseSettings(std::string("[keys]\n") + c.keys, warnings);
    dv::KeyBindings expected = dv::defaultKeyBindings();
    for (const auto& [action, key] : c.bound) expected[action] = pf::keyFromName(key);
    EXPECT_EQ(s.keys, expected) << c.keys;
    if (*c.warning == '\0') {
      EXPECT_TRUE(warnings.empty()) << c.keys;
    } else {
      ASSERT_FALSE(warnings.empty()) << c.keys;
      EXPECT_NE(warnings.back().find(c.warning), std::string::npos) << warnings.back();
    }
  }
  // Anything that is not a settings file: defaults, warnings, no crash.
  std::vector<std::string> warnings;
  EXPECT_EQ(dv::parseSettings(std::string(100000, '\0'), warnings), Settings{});
  EXPECT_FALSE(warnings.empty());
}

// A comment is the one kind of line that could hide bytes that are not
// text without a word; it is named, so the file is kept before a rewrite.
TEST(SettingsText, ACommentThatIsNotUtf8IsNamed) {
  struct Case {
    const char* comment;
    bool utf8;
  };
  const Case cases[] = {
      {"# 設定ファイル", true},
      {"; plain", true},
      {"# a pad \xf0\x9f\x8e\xae", true},
      {"# caf\xe9 cr\xe8me", false},  // Latin-1
      {"# \xc0\xaf", false},           // an overlong '/'
      {"# \xed\xa0\x80", false},       // a surrogate
      {"# \xf4\x90\x80\x80", false},   // past U+10FFFF
      {"# cut \xe6\x97", false},       // a character cut short
      {"# \x80 stray", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    const Settings s = dv::parseSettings(std::string("[audio]\n") + c.comment + "\nmusic_volume = 40\n", warnings);
    EXPECT_EQ(s.musicVolume, 40) << c.comment;
    if (c.utf8)
      EXPECT_TRUE(warnings.empty()) << c.comment;
    else
      EXPECT_EQ(warnings, std::vector<std::string>{"line 2: a comment that is not UTF-8 text"}) << c.comment;
  }
}

// A setting given twice keeps its first value; the later line says so. A
// line that was refused sets nothing, so the next one for the same name acts.
TEST(SettingsText, ASettingGivenTwiceKeepsItsFirstValue) {
  struct Case {
    const char* text;
    int32_t music;
    Language language;
    const char* fire;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"[audio]\nmusic_volume = 40\nmusic_volume = 70\n", 40, Language::Japanese, "Z",
       {"line 3: music_volume is already set on line 2; the first value stays"}},
      {"[audio]\nmusic_volume = 40\n[display]\n[audio]\nmusic_volume = 70\n", 40, Language::Japanese, "Z",
       {"line 5: music_volume is already set on line 2; the first value stays"}},
      {"[audio]\nmusic_volume = loud\nmusic_volume = 70\n", 70, Language::Japanese, "Z",
       {"line 2: music_volume: 'loud' is not 0..100; the default stays"}},
      {"[display]\nlanguage = en\nlanguage = ja\n", 100, Language::English, "Z",
       {"line 3: language is already set on line 2; the first value stays"}},
      {"[keys]\nfire = E\nfire = R\n", 100, Language::Japanese, "E",
       {"line 3: fire is already set on line 2; the first value stays"}},
      {"[keys]\nfire = E\nfire = E\n", 100, Language::Japanese, "E",
       {"line 3: fire is already set on line 2; the first value stays"}},
      // The same name in two sections is two settings.
      {"[controls]\nview = first\n[keys]\nview = E\n", 100, Language::Japanese, "Z", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    const Settings s = dv::parseSettings(c.text, warnings);
    EXPECT_EQ(s.musicVolume, c.music) << c.text;
    EXPECT_EQ(s.language, c.language) << c.text;
    EXPECT_EQ(s.keys[dv::ACTION_FIRE], pf::keyFromName(c.fire)) << c.text;
    EXPECT_EQ(warnings, c.warnings) << c.text;
  }
}

// Without a language line the game speaks the desktop's language.
TEST(SettingsText, TheLocaleNamesTheLanguageWhenTheFileDoesNot) {
  struct Case {
    const char *lcAll, *lcMessages, *lang;
    Language expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, Language::Japanese},
      {"", "", "", Language::Japanese},
      {nullptr, nullptr, "C", Language::Japanese},
      {nullptr, nullptr, "C.UTF-8", Language::Japanese},
      {nullptr, nullptr, "POSIX", Language::Japanese},
      {nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
      {nullptr, nullptr, "ja", Language::Japanese},
      {nullptr, nullptr, "en_GB.UTF-8", Language::English},
      {nullptr, nullptr, "de_DE@euro", Language::English},
      {nullptr, "fr_FR.UTF-8", "ja_JP.UTF-8", Language::English},  // LC_MESSAGES before LANG
      {"ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Language::Japanese},  // LC_ALL before both
      {"C", nullptr, "en_US.UTF-8", Language::Japanese},
      {"", "", "en_US.UTF-8", Language::English},  // empty counts as unset
      {nullptr, nullptr, "jam_XX", Language::English},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") + " " +
                             (c.lang ? c.lang : "-");
    EXPECT_EQ(dv::languageOfLocale(c.lcAll, c.lcMessages, c.lang), c.expected) << what;
  }
  // A file without the line neither names a language nor writes one.
  std::vector<std::string> warnings;
  const Settings plain = dv::parseSettings("[audio]\nmusic_volume = 50\n", warnings);
  EXPECT_FALSE(plain.languageChosen);
  EXPECT_EQ(dv::formatSettings(plain).find("\nlanguage ="), std::string::npos);
}

class SettingsSession : public AppFixture {
 protected:
  fs::path file() const { return dir / "config" / "dorvane" / "settings.ini"; }
  void write(const std::string& text) {
    fs::create_directories(file().parent_path());
    std::ofstream(file(), std::ios::binary) << text;
  }
  // Loads the file, with the warnings it printed.
  std::string use() {
    testing::internal::CaptureStderr();
    dv::useSettingsFile(file().string());
    return testing::internal::GetCapturedStderr();
  }
  void press(int physical, bool down) {
    backend->setKey(physical, down);
    pf::pumpMessages();
  }
};

TEST_F(SettingsSession, ChangesAreWrittenWholeAndReadBackNextTime) {
  EXPECT_EQ(use(), "");  // no file yet: the defaults, quietly
  EXPECT_FALSE(fs::exists(file()));
  dv::changeSettings(unusual());
  ASSERT_TRUE(fs::exists(file()));
  // Nothing but the file itself is left in the folder (the temporary was renamed).
  EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 1);
  const std::string written = readText(file());

  dv::stopUsingSettings();
  EXPECT_EQ(dv::language(), Language::Japanese);
  EXPECT_EQ(use(), "");
  EXPECT_EQ(dv::currentSettings(), unusual());
  EXPECT_EQ(dv::language(), Language::English);
  EXPECT_EQ(pf::masterVolume(pf::SoundCategory::Music), 35);
  EXPECT_EQ(pf::masterVolume(pf::SoundCategory::Effects), 0);
  EXPECT_TRUE(pf::fullscreen());
  dv::applySettingsTo(*tank);
  EXPECT_EQ(tank->viewMode, -1);
  EXPECT_EQ(tank->mouseSensitivity, unusual().mouseSensitivity);
  // Applying the same settings again writes nothing.
  fs::remove(file());
  dv::changeSettings(unusual());
  EXPECT_FALSE(fs::exists(file()));
  dv::changeSettings(Settings{});
  EXPECT_NE(readText(file()), written);
}

// The Options list, the view key in play and F11 change things outside the
// settings screen: the next menu pass saves them.
TEST_F(SettingsSession, ChangesMadeElsewhereAreNotedAndSaved) {
  use();
  dv::noteSettingsChanges();
  EXPECT_FALSE(fs::exists(file()));  // nothing changed, nothing written
  tank->viewMode = -1;
  tank->mouseSensitivity = 0.35f;
  pf::setFullscreen(true);
  dv::noteSettingsChanges();
  std::vector<std::string> warnings;
  const Settings saved = dv::parseSettings(readText(file()), warnings);
  EXPECT_EQ(saved.viewMode, -1);
  EXPECT_EQ(saved.mouseSensitivity, 0.35f);
  EXPECT_TRUE(saved.fullscreen);
}

TEST_F(SettingsSession, ADamagedFileIsNamedKeptAsideAndItsGoodLinesServe) {
  const std::string damaged = "[audio]\nmusic_volume = 40\nmusic_volume = 400\n\x01\x02\n";
  write(damaged);
  const std::string err = use();
  EXPECT_NE(err.find(file().string() + ": line 3: music_volume"), std::string::npos) << err;
  EXPECT_NE(err.find(file().string() + ": line 4:"), std::string::npos) << err;
  EXPECT_EQ(dv::currentSettings().musicVolume, 40);
  EXPECT_EQ(readText(file()), damaged);  // reading alone writes nothing

  testing::internal::CaptureStderr();
  Settings s = dv::currentSettings();
  s.effectsVolume = 55;
  dv::changeSettings(s);
  testing::internal::GetCapturedStderr();
  // The player's own text survives beside the rewritten file.
  EXPECT_EQ(readText(file().string() + ".bad"), damaged);
  std::vector<std::string> warnings;
  const Settings saved = dv::parseSettings(readText(file()), warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(saved.musicVolume, 40);
  EXPECT_EQ(saved.effectsVolume, 55);
}

// Every problem line is named, however many there are.
TEST_F(SettingsSession, EveryProblemLineIsNamed) {
  std::string text = "[audio]\n";
  for (int i = 0; i < 30; ++i) text += "music_volume = loud" + std::to_string(i) + "\n";
  write(text);
  const std::string err = use();
  for (int line = 2; line <= 31; ++line)
    EXPECT_NE(err.find(file().string() + ": line " + std::to_string(line) + ": "), std::string::npos) << line;
  EXPECT_EQ(err.find("more problems"), std::string::npos) << err;
}

// The desktop's language serves while the file names none; the settings
// screen's choice is then written and wins over it.
TEST_F(SettingsSession, TheDesktopsLanguageServesUntilOneIsChosen) {
  write("[audio]\nmusic_volume = 50\n");
  testing::internal::CaptureStderr();
  dv::useSettingsFile(file().string(), Language::English);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(dv::language(), Language::English);
  Settings s = dv::currentSettings();
  s.effectsVolume = 60;
  dv::changeSettings(s);
  EXPECT_EQ(readText(file()).find("\nlanguage ="), std::string::npos) << "the desktop's choice is not kept";

  dv::stopUsingSettings();
  dv::useSettingsFile(file().string(), Language::Japanese);  // another desktop
  EXPECT_EQ(dv::language(), Language::Japanese);
  s = dv::currentSettings();
  s.language = Language::English;
  s.languageChosen = true;
  dv::changeSettings(s);
  EXPECT_NE(readText(file()).find("\nlanguage = en\n"), std::string::npos);
  dv::stopUsingSettings();
  dv::useSettingsFile(file().string(), Language::Japanese);
  EXPECT_EQ(dv::language(), Language::English) << "the chosen language wins over the desktop's";
}

TEST_F(SettingsSession, AFileThatCannotBeReadIsLeftAlone) {
  fs::create_directories(file());  // a folder where the file should be
  const std::string err = use();
  EXPECT_NE(err.find("leaving the file alone"), std::string::npos) << err;
  dv::changeSettings(unusual());  // applies, but does not try to replace it
  EXPECT_TRUE(fs::is_directory(file()));
  EXPECT_EQ(dv::language(), Language::English);
}

// What is at a path, told apart well enough to see that nothing replaced it.
std::string whatIsAt(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return "nothing";
  std::string kind = S_ISLNK(st.st_mode)    ? "link to " + fs::read_symlink(p).string()
                     : S_ISDIR(st.st_mode)  ? "folder"
                     : S_ISFIFO(st.st_mode) ? "FIFO"
                     : S_ISREG(st.st_mode)  ? "file of " + std::to_string(st.st_size) + " bytes"
                                            : "other";
  return kind + ", inode " + std::to_string(st.st_ino) + ", changed " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Ten MiB: a good line, then comments.
std::string tenMiB() {
  std::string text = "[audio]\nmusic_volume = 40\n";
  const std::string comment = "# " + std::string(97, 'x') + "\n";
  while (text.size() < (size_t(10) << 20)) text += comment;
  return text;
}

// Anything at the file's name but a regular file (or a link to one) is
// named in one line, read as no file and never written over; none of it
// blocks or throws.
TEST_F(SettingsSession, AnythingButAFileAtTheNameIsNamedAndLeftAlone) {
  struct Case {
    const char* what;  // as stderr says it
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a link that loops", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
      {"a link that loops",
       [](const fs::path& p) {
         fs::create_symlink("other.ini", p);
         fs::create_symlink(p.filename(), p.parent_path() / "other.ini");
       }},
      {"a link to nothing", [](const fs::path& p) { fs::create_symlink("nowhere.ini", p); }},
      {"a FIFO, not a regular file", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a device, not a regular file", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a folder, not a regular file", [](const fs::path& p) { fs::create_directory(p); }},
  };
  const fs::path folder = file().parent_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    c.make(file());
    const std::vector<std::string> names = namesIn(folder);
    const std::string before = whatIsAt(file());

    testfiles::FifoWatch watch(file().string());
    const std::string err = use();
    EXPECT_FALSE(watch.steppedIn()) << "the open waited for a writer";
    EXPECT_EQ(err, "dorvane: " + file().string() + ": " + c.what +
                       "; using the default settings and leaving the file alone\n");
    EXPECT_EQ(dv::currentSettings(), Settings{});

    testing::internal::CaptureStderr();
    dv::changeSettings(unusual());  // applied, not saved
    dv::changeSettings(Settings{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(whatIsAt(file()), before);
    EXPECT_EQ(namesIn(folder), names);  // no copy, no temporary file
    dv::stopUsingSettings();
  }
}

// A file the game could not fully read is kept whole, byte for byte, under
// the first free name before the first save writes over it; earlier copies
// stay as they are.
TEST_F(SettingsSession, AFileNotFullyReadIsKeptWholeBeforeItIsWrittenOver) {
  const fs::path folder = file().parent_path();
  const fs::path bad = folder / "settings.ini.bad";
  const auto earlierCopy = [](const fs::path& p) { std::ofstream(p) << "earlier\n"; };
  struct Case {
    const char* what;
    std::string text;
    std::function<void()> beside;  // what is already in the folder
    const char* kept;
  };
  const Case cases[] = {
      {"a bad line", "[audio]\nmusic_volume = 40\nmusic_volume = 400\n", nullptr, "settings.ini.bad"},
      {"longer than the game reads", tenMiB(), nullptr, "settings.ini.bad"},
      {"a comment that is not UTF-8", "# caf\xe9\n[audio]\nmusic_volume = 40\n", nullptr, "settings.ini.bad"},
      {"an earlier copy", "[audio]\nmusic_volume = 40\nloud\n", [&] { earlierCopy(bad); }, "settings.ini.bad.1"},
      {"a folder in the way",
       "[audio]\nmusic_volume = 40\nloud\n",
       [&] {
         fs::create_directory(bad);
         earlierCopy(folder / "settings.ini.bad.1");
       },
       "settings.ini.bad.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    write(c.text);
    if (c.beside) c.beside();
    std::vector<std::string> names = namesIn(folder);
    EXPECT_NE(use(), "");  // the problem is named
    EXPECT_EQ(dv::currentSettings().musicVolume, 40);

    testing::internal::CaptureStderr();
    Settings s = dv::currentSettings();
    s.effectsVolume = 55;
    dv::changeSettings(s);
    s.effectsVolume = 60;
    dv::changeSettings(s);  // the file is the game's now: nothing more is kept
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "dorvane: the unreadable settings were kept in " + (folder / c.kept).string() + "\n");
    const std::string kept = readText(folder / c.kept);
    EXPECT_EQ(kept.size(), c.text.size());
    EXPECT_TRUE(kept == c.text);
    names.push_back(c.kept);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(namesIn(folder), names);
    for (const fs::path& other : {bad, folder / "settings.ini.bad.1"}) {
      if (fs::is_regular_file(other) && other.filename() != c.kept) {
        EXPECT_EQ(readText(other), "earlier\n");
      }
    }
    std::vector<std::string> warnings;
    const Settings saved = dv::parseSettings(readText(file()), warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(saved.musicVolume, 40);
    EXPECT_EQ(saved.effectsVolume, 60);
    dv::stopUsingSettings();
  }
}

// Without a whole copy the file is not written over for the rest of the
// run, and the player is told once why.
TEST_F(SettingsSession, WithoutAWholeCopyTheFileIsNotWrittenOver) {
  struct Case {
    const char* what;
    off_t sparseSize;  // 0: the ten MiB text
    rlim_t fileLimit;  // for the writes after reading; 0: none
    const char* reason;
  };
  const Case cases[] = {
      {"the disk fills up while copying", 0, rlim_t(1) << 20, "File too large"},
      {"too large to copy", off_t(100) << 20, 0, "too large to keep a copy of"},
  };
  const fs::path folder = file().parent_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    const std::string text = tenMiB();
    write(c.sparseSize ? "[audio]\nmusic_volume = 40\n" : text);
    if (c.sparseSize) fs::resize_file(file(), uintmax_t(c.sparseSize));
    const std::string before = whatIsAt(file());
    use();
    EXPECT_EQ(dv::currentSettings().musicVolume, 40);

    std::string said;
    {
      const FileSizeLimit limit(c.fileLimit);
      testing::internal::CaptureStderr();
      Settings s = dv::currentSettings();
      s.effectsVolume = 55;
      dv::changeSettings(s);
      s.effectsVolume = 60;
      dv::changeSettings(s);
      said = testing::internal::GetCapturedStderr();
    }

    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("dorvane: " + file().string() + " could not be copied aside (", 0), 0u) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_NE(said.find("not saved in this run"), std::string::npos) << said;
    EXPECT_EQ(whatIsAt(file()), before);
    if (!c.sparseSize) {
      EXPECT_TRUE(readText(file()) == text);
    }
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"settings.ini"});  // no part copy, no temporary
    dv::stopUsingSettings();
  }
}

// A link to the player's own file (kept with their other dotfiles, say) is
// read and written through: the link stays, the file it leads to gets the
// settings and, as it was damaged, its copy beside it.
TEST_F(SettingsSession, ALinkToAFileIsFollowedAndStays) {
  const fs::path mine = dir / "dotfiles" / "dorvane.ini";
  fs::create_directories(mine.parent_path());
  const std::string damaged = "[audio]\nmusic_volume = 40\nloud\n";
  std::ofstream(mine, std::ios::binary) << damaged;
  fs::create_directories(file().parent_path());
  fs::create_symlink(mine, file());

  EXPECT_NE(use().find(file().string() + ": line 3:"), std::string::npos);
  EXPECT_EQ(dv::currentSettings().musicVolume, 40);
  testing::internal::CaptureStderr();
  Settings s = dv::currentSettings();
  s.effectsVolume = 55;
  dv::changeSettings(s);
  testing::internal::GetCapturedStderr();

  ASSERT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(fs::read_symlink(file()), mine);
  EXPECT_EQ(namesIn(file().parent_path()), std::vector<std::string>{"settings.ini"});
  EXPECT_EQ(readText(mine.string() + ".bad"), damaged);
  std::vector<std::string> warnings;
  EXPECT_EQ(dv::parseSettings(readText(mine), warnings).effectsVolume, 55);
  EXPECT_TRUE(warnings.empty());
}

// Bound keys feed the game's codes in the input layer: the game still asks
// for W, Z and so on.
TEST_F(SettingsSession, BoundKeysFeedTheGamesKeyCodes) {
  use();
  Settings s;
  s.keys[dv::ACTION_FORWARD] = pf::KEY_S;  // swapped with back
  s.keys[dv::ACTION_BACK] = pf::KEY_W;
  s.keys[dv::ACTION_FIRE] = pf::keyFromName("F");
  dv::changeSettings(s);
  struct Case {
    int physical;
    std::vector<int> held;  // game codes held while only `physical` is down
  };
  const Case cases[] = {
      {pf::KEY_W, {pf::KEY_S}},
      {pf::KEY_S, {pf::KEY_W}},
      {pf::keyFromName("F"), {pf::KEY_Z}},
      {pf::KEY_Z, {}},  // fire's old key now feeds nothing
      {pf::KEY_UP, {pf::KEY_UP}},
      {pf::KEY_SPACE, {pf::KEY_SPACE}},
  };
  const int watched[] = {pf::KEY_W, pf::KEY_S, pf::KEY_Z, pf::KEY_UP, pf::KEY_SPACE, pf::keyFromName("F")};
  for (const Case& c : cases) {
    press(c.physical, true);
    for (int code : watched) {
      const bool expected = std::find(c.held.begin(), c.held.end(), code) != c.held.end();
      EXPECT_EQ(pf::keyHeld(code), expected) << pf::keyName(c.physical) << " -> " << pf::keyName(code);
    }
    EXPECT_EQ(pf::heldPhysicalKey(), c.physical);
    EXPECT_TRUE(pf::anyInputHeld());
    press(c.physical, false);
  }
  dv::stopUsingSettings();
  press(pf::KEY_Z, true);
  EXPECT_TRUE(pf::keyHeld(pf::KEY_Z));
}

// The settings screen, driven as a player would from the title menu.
class SettingsScreen : public SettingsSession {
 protected:
  bool wantsAssets() const override { return false; }
  std::vector<std::string> textsOf(int64_t n) const { return backend->texts(frames()[size_t(n - 1)]); }
  bool shows(int64_t n, const std::string& text) const { return hasText(frames()[size_t(n - 1)], text); }
  // A tap seen by the pass after present n (the screen waits for release).
  void tapAfter(int64_t n, int key) {
    atPresent(n, [this, key] { tapInMs(0, key, 20); });
  }
  Settings saved() const {
    std::vector<std::string> warnings;
    return dv::parseSettings(readText(file()), warnings);
  }
};

TEST_F(SettingsScreen, OnlyASettingsFileBringsTheHintAndF2) {
  atPresent(1, [this] { tapInMs(0, pf::KEY_F2); });
  atPresent(5, [this] { backend->requestClose(); });
  EXPECT_FALSE(dv::runTitleMenu(*game));
  for (int64_t n = 1; n <= 5; ++n) {
    EXPECT_FALSE(shows(n, "F2：設定")) << n;
    EXPECT_TRUE(shows(n, "出撃")) << n;
  }
}

TEST_F(SettingsScreen, VolumesLanguageAndFullScreenChangeAndAreSaved) {
  use();
  atPresent(1, [this] { tapInMs(0, pf::KEY_F2); });  // from the title menu
  tapAfter(3, pf::KEY_LEFT);                          // music 100 -> 95
  tapAfter(5, pf::KEY_DOWN);
  tapAfter(7, pf::KEY_LEFT);                          // effects -> 95
  tapAfter(9, pf::KEY_LEFT);                          // -> 90
  tapAfter(11, pf::KEY_DOWN);
  tapAfter(13, pf::KEY_RETURN);                       // full screen on
  tapAfter(15, pf::KEY_DOWN);
  tapAfter(17, pf::KEY_RIGHT);                        // English
  tapAfter(19, pf::KEY_ESCAPE);                       // back to the title menu
  atPresent(22, [this] { backend->requestClose(); });
  EXPECT_FALSE(dv::runTitleMenu(*game));

  EXPECT_TRUE(shows(1, "F2：設定"));
  EXPECT_TRUE(shows(3, "設定"));
  EXPECT_TRUE(shows(3, "100%"));
  EXPECT_TRUE(shows(5, "95%"));
  EXPECT_TRUE(shows(17, "オン"));
  EXPECT_TRUE(shows(19, "Settings"));  // the screen follows the language at once
  EXPECT_TRUE(shows(19, "English"));
  EXPECT_TRUE(shows(21, "Sortie"));    // and so does the title menu
  EXPECT_TRUE(shows(21, "F2: Settings"));

  const Settings s = saved();
  EXPECT_EQ(s.musicVolume, 95);
  EXPECT_EQ(s.effectsVolume, 90);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.language, Language::English);
  EXPECT_EQ(pf::masterVolume(pf::SoundCategory::Effects), 90);
  EXPECT_TRUE(pf::fullscreen());
}

TEST_F(SettingsScreen, AKeyIsBoundByPressingItAndRefusedWhenTaken) {
  use();
  const int I = pf::keyFromName("I");
  atPresent(1, [this] { tapInMs(0, pf::KEY_TAB); });
  atPresent(3, [this] { backend->setKey(pf::KEY_DOWN, true); });  // to "Key bindings"
  atPresent(34, [this] { backend->setKey(pf::KEY_DOWN, false); });
  tapAfter(36, pf::KEY_RETURN);  // the keys page
  tapAfter(38, pf::KEY_RETURN);  // forward: waiting for a key
  tapAfter(40, pf::KEY_Z);       // taken by fire: refused
  tapAfter(42, pf::KEY_RETURN);  // kept for the menus: refused
  tapAfter(44, I);               // bound
  tapAfter(46, pf::KEY_DOWN);
  tapAfter(48, pf::KEY_RETURN);  // back: waiting
  tapAfter(50, pf::KEY_ESCAPE);  // cancelled
  atPresent(53, [this] { backend->requestClose(); });
  EXPECT_FALSE(dv::runTitleMenu(*game));

  EXPECT_TRUE(shows(37, "キー設定"));
  EXPECT_TRUE(shows(37, "W"));
  EXPECT_TRUE(shows(39, "「前進」のキーを押してください（Escで取り消し）"));
  EXPECT_TRUE(shows(41, "Zは「攻撃」に使われています"));
  EXPECT_TRUE(shows(43, "Enterはメニュー用のキーです。別のキーを押してください"));
  EXPECT_TRUE(shows(45, "I"));
  EXPECT_TRUE(shows(49, "「後退」のキーを押してください（Escで取り消し）"));
  EXPECT_FALSE(shows(52, "「後退」のキーを押してください（Escで取り消し）"));
  Settings expected;
  expected.keys[dv::ACTION_FORWARD] = I;
  EXPECT_EQ(saved().keys, expected.keys);
  EXPECT_EQ(dv::currentSettings().keys, expected.keys);
}

}  // namespace
}  // namespace dvtest
