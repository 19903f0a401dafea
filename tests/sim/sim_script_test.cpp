// The simulator's script language and its JSON writer.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "main/sim_json.h"
#include "main/sim_script.h"

namespace {

using Type = pf::InputEvent::Type;

// Parses the text into a script and fails the calling test with the parser's message if it is
// refused. It uses EXPECT rather than ASSERT because a helper that returns a value cannot use
// ASSERT, so a failed parse still returns whatever was built.
sim::Script parse(const std::string& text) {
  sim::Script s;
  std::string error;
  std::istringstream in(text);
  EXPECT_TRUE(sim::parseScript(in, s, error)) << error;
  return s;
}

TEST(SimScript, BuildsATimelineOnThePlatformClock) {
  // A frame is 50 ticks and a millisecond is 3, so "wait 10ms" moves the clock from 100 to 130 and
  // "wait 1s" from 280 to 3280. "tap MouseLeft 3f" holds for 150 ticks and advances the clock, so
  // the mouse lines land at 280. A down or up line may name several keys, each its own event at
  // the same tick.
  const sim::Script s = parse(
      "# comment line\n"
      "wait 2          # two frames = 100 ticks\n"
      "down Enter up\n"
      "wait 10ms\n"
      "up enter Up\n"
      "tap MouseLeft 3f\n"
      "mouse 100 -20\n"
      "move +5 -7\n"
      "wait 1s\n"
      "down pad 0x39\n"
      "close\n");
  struct Expected {
    int64_t at;
    Type type;
    int code, x, y;
  };
  const Expected expected[] = {
      {100, Type::KeyDown, pf::KEY_RETURN, 0, 0}, {100, Type::KeyDown, pf::KEY_UP, 0, 0},
      {130, Type::KeyUp, pf::KEY_RETURN, 0, 0},   {130, Type::KeyUp, pf::KEY_UP, 0, 0},
      {130, Type::ButtonDown, pf::MOUSE_LEFT, 0, 0}, {280, Type::ButtonUp, pf::MOUSE_LEFT, 0, 0},
      {280, Type::MouseTo, 0, 100, -20},          {280, Type::MouseBy, 0, 5, -7},
      {3280, Type::PadDown, 0, 0, 0},             {3280, Type::KeyDown, pf::KEY_SPACE, 0, 0},
      {3280, Type::Close, 0, 0, 0},
  };
  ASSERT_EQ(s.events.size(), std::size(expected));
  for (size_t i = 0; i < s.events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.events[i].atTicks, expected[i].at);
    EXPECT_EQ(s.events[i].type, expected[i].type);
    EXPECT_EQ(s.events[i].code, expected[i].code);
    EXPECT_EQ(s.events[i].x, expected[i].x);
    EXPECT_EQ(s.events[i].y, expected[i].y);
  }
  // endTicks is the time of the last event, because close adds no time.
  EXPECT_EQ(s.endTicks, 3280);
}

TEST(SimScript, ReportsTheLineOfAFault) {
  const char* bad[] = {"wait", "wait 5x", "wait -3", "wait 010ms0", "down Foo", "tap", "tap Enter 0",
                       "mouse 1", "move a b", "close now", "jump",
                       // Beyond the clock's range, alone or added up.
                       "wait 9223372036854775807s", "wait 3074457345618258602ms", "wait 99999999999999999999",
                       "tap Enter 9223372036854775807"};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    sim::Script s;
    std::string error;
    std::istringstream in(std::string("wait 1\n\n") + line + "\n");
    EXPECT_FALSE(sim::parseScript(in, s, error));
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
  }
}

TEST(SimScript, RefusesATimelineThatAddsUpPastTheClock) {
  sim::Script s;
  std::string error;
  std::istringstream in("wait 1000000000000s\nwait 1000000000000s\n");
  EXPECT_FALSE(sim::parseScript(in, s, error));
  // Each wait is accepted on its own; only their sum passes the clock's range, so the fault is
  // named on the second line.
  EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
}

TEST(SimJson, WritesNestedRecordsAndKeepsNonFiniteFloatsParseable) {
  sim::JsonLine line;
  line.field("i", int32_t(-3));
  line.field("b", true);
  line.field("f", 0.1f);
  line.field("nan", std::nanf(""));
  line.field("inf", -INFINITY);
  line.field("v", pf::Vec3{1.5f, INFINITY, -0.0f});
  line.beginArray("list");
  line.beginObject();
  line.field("s", std::string("a\"b\\c\n\x01時"));
  line.endObject();
  line.value(int64_t(7));
  line.endArray();
  line.beginObject("empty");
  line.endObject();
  EXPECT_EQ(line.finish(),
            "{\"i\":-3,\"b\":true,\"f\":0.100000001,\"nan\":null,\"inf\":null,\"v\":[1.5,null,-0],"
            "\"list\":[{\"s\":\"a\\\"b\\\\c\\n\\u0001時\"},7],\"empty\":{}}");
}

}  // namespace
