#include "platform/core/input/pointer.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

InputState read(const Pointer& p) {
  InputState in;
  p.copyTo(in);
  return in;
}

// Mouse look starts where the pointer was and adds the raw motion; leaving
// it gives the real pointer back; the game's moves go to whichever is shown.
TEST(Pointer, MouseLookAnchorsAtThePointer) {
  Pointer p;
  p.setReal(100, 50);
  p.addMotion(40, 40);  // motion before mouse look is not counted
  EXPECT_TRUE(p.setRelative(true));
  EXPECT_FALSE(p.setRelative(true));
  p.addMotion(7, -3);
  EXPECT_EQ(read(p).mouseX, 107);
  EXPECT_EQ(read(p).mouseY, 47);
  InputState in;
  p.place(320, 240, in);
  EXPECT_EQ(in.mouseX, 320);
  p.addMotion(-20, 0);
  EXPECT_EQ(read(p).mouseX, 300);
  EXPECT_TRUE(p.setRelative(false));
  EXPECT_EQ(read(p).mouseX, 100);
  p.place(10, 20, in);
  EXPECT_EQ(read(p).mouseY, 20);
}

// The stick's aim moves whole pixels and carries the rest, so slow aim still
// turns; out of mouse look, or with the stick at rest, nothing carries over.
TEST(Pointer, StickAimCarriesFractions) {
  Pointer p;
  p.setRelative(true);
  for (int i = 0; i < 10; ++i) p.aim(30.0f, -15.0f, 1.0f / 60);  // half a pixel, a quarter
  EXPECT_EQ(read(p).mouseX, 325);
  EXPECT_EQ(read(p).mouseY, 238);
  p.aim(30.0f, 0, 1.0f / 60);
  p.aim(0, 0, 1.0f / 60);  // at rest: the half pixel is dropped
  p.aim(30.0f, 0, 1.0f / 60);
  EXPECT_EQ(read(p).mouseX, 325);
  p.setRelative(false);
  p.aim(900.0f, 900.0f, 1.0f);
  EXPECT_EQ(read(p).mouseX, 320);
}

}  // namespace
}  // namespace pf
