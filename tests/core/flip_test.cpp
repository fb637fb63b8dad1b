// What Flip tells the backend: whether the picture is the previous one
// again, so that the window need not be sent anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "backbuffer.h"
#include "core.h"
#include "platform.h"
#include "script.h"

namespace {

// The drawing of one frame of the status rows, as the game makes it.
void Frame(const std::string& clock, float bar) {
  Cls();
  DrawText("Level 1 (Zeit: " + clock + "s von 50s)", 0, 100);
  DrawLine(150, 133, 254, 133, 1);
  DrawRect(152, 135, bar, 5);
}

TEST(Flip, TellsThePresentWhenThePictureIsThePreviousOneAgain) {
  struct Case {
    const char* what;
    std::function<void()> second;  // after Frame("0", 100) and its Flip
    bool unchanged;
  };
  const Case cases[] = {
      {"the same calls after a Cls", [] { Frame("0", 100); }, true},
      {"no call at all: the same picture", [] {}, true},
      {"one character of a text", [] { Frame("1", 100); }, false},
      {"a width a fraction apart", [] { Frame("0", 99.5f); }, false},
      {"one call more", [] { Frame("0", 100), DrawText("x", 0, 0); }, false},
      {"one call fewer", [] { Cls(), DrawText("Level 1 (Zeit: 0s von 50s)", 0, 100); }, false},
      {"the same line without its last pixel",
       [] {
         Cls(), DrawText("Level 1 (Zeit: 0s von 50s)", 0, 100), DrawLine(150, 133, 254, 133, 0),
             DrawRect(152, 135, 100, 5);
       },
       false},
      {"the same calls in another order",
       [] {
         Cls(), DrawLine(150, 133, 254, 133, 1), DrawText("Level 1 (Zeit: 0s von 50s)", 0, 100),
             DrawRect(152, 135, 100, 5);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script::Reset();
    ASSERT_TRUE(Graphics(730, 220, 0, 60, 0)) << PlatformError();
    Frame("0", 100);
    Flip(0);
    EXPECT_FALSE(script::LastPresentUnchanged()) << "the first present after the window opened";
    c.second();
    Flip(0);
    EXPECT_EQ(script::LastPresentUnchanged(), c.unchanged);
  }
}

// The pixels of Frame(clock, bar), drawn straight into a back buffer.
core::BackBuffer Expected(const std::string& clock, float bar) {
  core::BackBuffer b;
  b.Text("Level 1 (Zeit: " + clock + "s von 50s)", 0, 100);
  b.Line(150, 133, 254, 133, true);
  b.FillRect(152, 135, bar, 5);
  return b;
}

bool SamePixels(const core::BackBuffer& a, const core::BackBuffer& b) {
  return std::equal(a.Pixels(), a.Pixels() + core::kScreenWidth * core::kScreenHeight, b.Pixels());
}

TEST(Flip, EveryPresentShowsTheCallsSinceItsCls) {
  script::Reset();
  ASSERT_TRUE(Graphics(730, 220, 0, 60, 0)) << PlatformError();
  struct Step {
    const char* clock;
    float bar;
  };
  // Back and forth, and twice the same: a picture held from an earlier frame
  // must never stand for another.
  const Step steps[] = {{"0", 100}, {"1", 100}, {"0", 100}, {"0", 100}, {"0", 99.5f}, {"1", 100}};
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << s.clock << "s, bar " << s.bar);
    Frame(s.clock, s.bar);
    Flip(0);
    EXPECT_TRUE(SamePixels(core::Screen(), Expected(s.clock, s.bar)));
  }
  Cls();
  EXPECT_TRUE(SamePixels(core::Screen(), core::BackBuffer())) << "after Cls, black";
}

TEST(Flip, AFreshRunStartsWithNothingPresented) {
  script::Reset();
  ASSERT_TRUE(Graphics(730, 220, 0, 60, 0)) << PlatformError();
  Frame("0", 100);
  Flip(0);
  script::Reset();
  ASSERT_TRUE(Graphics(730, 220, 0, 60, 0)) << PlatformError();
  Frame("0", 100);
  Flip(0);
  EXPECT_FALSE(script::LastPresentUnchanged());
}

}  // namespace
