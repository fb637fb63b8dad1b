// Key presses as KeyHit counts them: the counting rules on their own, and the
// road of a key message from the window through KeyHit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "keyboard.h"
#include "platform.h"
#include "script.h"

namespace {

enum class Op { kDown, kRepeat, kUp, kClear, kHold, kTake };

struct Step {
  Op op;
  int place;       // the physical key
  int key;         // what it means; for kTake, the key asked for
  int expect = 0;  // for kTake
};

// Keys whose place is their code, as on a keyboard whose layout never changes.
Step Down(int key) { return {Op::kDown, key, key}; }
Step Repeat(int key) { return {Op::kRepeat, key, key}; }
Step Up(int key) { return {Op::kUp, key, key}; }
Step Hold(int key) { return {Op::kHold, key, key}; }
// The key at place, meaning key: the place's meaning changes with the layout.
Step DownAt(int place, int key) { return {Op::kDown, place, key}; }
Step Clear() { return {Op::kClear, 0, 0}; }
Step Take(int key, int expect) { return {Op::kTake, 0, key, expect}; }

TEST(KeyCounts, CountPressesOfKeysHeldAsUp) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const int A = KEY_A, B = KEY_B;
  const Case cases[] = {
      {"one press counts once, then the count is gone", {Down(A), Up(A), Take(A, 1), Take(A, 0)}},
      {"nothing pressed", {Take(A, 0), Up(A), Take(A, 0)}},
      {"flagged repeats do not count", {Down(A), Repeat(A), Repeat(A), Repeat(A), Up(A), Take(A, 1)}},
      {"an unflagged down of a held key does not count", {Down(A), Down(A), Down(A), Take(A, 1)}},
      {"a key released and pressed again counts again", {Down(A), Down(A), Up(A), Down(A), Take(A, 2)}},
      {"a held key read in between counts no more", {Down(A), Take(A, 1), Repeat(A), Down(A), Up(A), Take(A, 0)}},
      {"a repeat alone is no press", {Repeat(A), Take(A, 0)}},
      {"several presses count as several until read",
       {Down(A), Up(A), Down(A), Up(A), Down(A), Up(A), Take(A, 3), Take(A, 0)}},
      {"a read resets only that key",
       {Down(A), Up(A), Down(A), Up(A), Down(B), Up(B), Take(A, 2), Take(A, 0), Take(B, 1), Take(B, 0)}},
      {"keys held together count each", {Down(A), Down(B), Up(A), Up(B), Take(B, 1), Take(A, 1)}},
      {"clearing forgets every count", {Down(A), Up(A), Down(B), Up(B), Down(A), Clear(), Take(A, 0), Take(B, 0)}},
      // The up of a key held over a focus change goes to the other window.
      {"clearing forgets held keys", {Down(A), Clear(), Down(A), Take(A, 1), Down(A), Take(A, 0)}},
      {"codes and places outside the tables are ignored",
       {Down(-1), Down(256), Up(-1), Take(-1, 0), Take(256, 0), DownAt(512, A), DownAt(-1, A), Take(A, 0), Down(A),
        Take(A, 1)}},
      {"a key that means no code counts nothing", {DownAt(7, 0), Take(0, 0), Up(7), DownAt(7, A), Take(A, 1)}},
      // The system hands a key held over a focus gain to the window as a new down.
      {"a key down as the focus comes is no press until released",
       {Hold(A), Down(A), Down(A), Take(A, 0), Up(A), Down(A), Take(A, 1)}},
      {"clearing forgets that a key was down as the focus came", {Hold(A), Clear(), Down(A), Take(A, 1)}},
      {"a flagged repeat shows the key is down", {Repeat(A), Down(A), Take(A, 0), Up(A), Down(A), Take(A, 1)}},
      // A layout switch while the key at place 1 is held changes its meaning from B to A.
      {"a held key that changes its meaning counts no press", {DownAt(1, B), DownAt(1, A), Take(A, 0), Take(B, 1)}},
      {"a key goes up by its place, whatever it means then",
       {DownAt(1, B), Up(1), DownAt(1, A), Up(1), DownAt(1, B), Take(A, 1), Take(B, 2)}},
      {"Escape is counted like a letter", {Down(KEY_ESCAPE), Up(KEY_ESCAPE), Take(KEY_ESCAPE, 1), Take(A, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::KeyCounts keys;
    int n = 0;
    for (const Step& s : c.steps) {
      ++n;
      switch (s.op) {
        case Op::kDown:
          keys.Down(s.place, s.key, false);
          break;
        case Op::kRepeat:
          keys.Down(s.place, s.key, true);
          break;
        case Op::kUp:
          keys.Up(s.place);
          break;
        case Op::kClear:
          keys.ClearAll();
          break;
        case Op::kHold:
          keys.Hold(s.place);
          break;
        case Op::kTake:
          EXPECT_EQ(keys.Take(s.key), s.expect) << "step " << n << ", key " << s.key;
          break;
      }
    }
  }
}

// A fresh run of the scripted backend with the window open at virtual time 0.
bool OpenFreshWindow() {
  script::Reset();
  SetWindowTitle("keys");
  return Graphics(730, 220, 0, 60, 0);
}

class KeyHitTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(OpenFreshWindow()); }
};

TEST_F(KeyHitTest, HandlesTheMessagesDueBeforeItCounts) {
  script::KeyDown(0, KEY_A);
  script::KeyDown(5, KEY_B);
  EXPECT_EQ(KeyHit(KEY_A), 1) << "a down due now is counted without any wait";
  EXPECT_EQ(KeyHit(KEY_B), 0) << "a down due later is not";
  EXPECT_EQ(script::Now(), 0) << "KeyHit does not wait";
  PauseMillis(5);
  EXPECT_EQ(KeyHit(KEY_B), 1);
  EXPECT_EQ(KeyHit(KEY_B), 0);
}

TEST_F(KeyHitTest, RepeatsOfAHeldKeyAreNotPresses) {
  script::KeyDown(1, KEY_Q);
  for (int t = 2; t < 10; ++t) script::KeyRepeat(t, KEY_Q);
  script::KeyUp(10, KEY_Q);
  script::Press(11, KEY_Q);
  PauseMillis(20);
  EXPECT_EQ(KeyHit(KEY_Q), 2);
}

TEST(KeyHitFocus, FocusLossAndGainEachClearAllCounts) {
  struct Case {
    const char* name;
    void (*change)(std::int64_t);
  };
  const Case cases[] = {{"focus lost", script::FocusLost}, {"focus gained", script::FocusGained}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(OpenFreshWindow());
    script::Press(1, KEY_A);
    script::Press(1, KEY_B);
    script::KeyDown(2, KEY_C);  // held over the change; its up never comes
    c.change(3);
    script::Press(4, KEY_B);
    script::KeyDown(5, KEY_C);
    PauseMillis(10);
    EXPECT_EQ(KeyHit(KEY_A), 0);
    EXPECT_EQ(KeyHit(KEY_B), 1) << "only the press after the change";
    EXPECT_EQ(KeyHit(KEY_C), 1) << "the held key counts as up after the change";
  }
}

// The focus comes back while keys are down: one held since before the focus
// went, one pressed in the other application. The system hands both to the
// window as new downs; neither is a press until it has been released.
TEST(KeyHitFocus, KeysDownAsTheFocusComesAreNoPressUntilReleased) {
  ASSERT_TRUE(OpenFreshWindow());
  script::KeyDown(1, KEY_A);
  script::FocusLost(2);
  script::FocusGained(3, {KEY_A, KEY_B});
  for (int t = 4; t < 8; ++t) {
    script::KeyDown(t, KEY_A);
    script::KeyDown(t, KEY_B);
  }
  PauseMillis(10);
  EXPECT_EQ(KeyHit(KEY_A), 0) << "the press before the focus went is cleared, the downs after are no press";
  EXPECT_EQ(KeyHit(KEY_B), 0);
  script::KeyUp(11, KEY_A);
  script::KeyDown(12, KEY_A);
  script::KeyDown(12, KEY_C);  // up as the focus came
  PauseMillis(10);
  EXPECT_EQ(KeyHit(KEY_A), 1) << "released and pressed again";
  EXPECT_EQ(KeyHit(KEY_B), 0) << "still down since the focus came";
  EXPECT_EQ(KeyHit(KEY_C), 1);
}

TEST(KeyHitGraphics, OpeningTheWindowClearsAllCounts) {
  script::Reset();
  script::Press(0, KEY_A);
  script::KeyDown(0, KEY_C);
  EXPECT_EQ(KeyHit(KEY_B), 0);  // hands the messages to the counts before the window opens
  SetWindowTitle("keys");
  ASSERT_TRUE(Graphics(730, 220, 0, 60, 0));
  script::KeyDown(1, KEY_C);
  PauseMillis(1);
  EXPECT_EQ(KeyHit(KEY_A), 0);
  EXPECT_EQ(KeyHit(KEY_C), 1) << "a key held before the window opened counts as up";
}

}  // namespace
