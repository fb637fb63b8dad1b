// The frame timer, WaitTimer's rules about when it waits and what it counts,
// the pause and the clock, all in the scripted backend's virtual time.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "platform.h"
#include "script.h"

namespace {

// Resets the script, so virtual time starts at 0 (the ClockMillis test reads 0 right after this).
// Returns whether the window opened.
bool OpenFreshWindow() {
  script::Reset();
  SetWindowTitle("timer");
  return Graphics(730, 220, 0, 60, 0);
}

TEST(CreateTimer, TicksEveryTruncatedPeriodFromOnePeriodAfterTheCallWithoutDrift) {
  struct Case {
    float hertz;
    int period_ms;
  };
  // The period is 1000 / hertz truncated to whole ms: 62.5 Hz gives exactly 16, 59 Hz gives 16.95
  // -> 16, 30 Hz gives 33.3 -> 33, and 0.3 Hz gives 3333.3 -> 3333.
  const Case cases[] = {{60.0f, 16}, {62.5f, 16},  {59.0f, 16},  {61.0f, 16}, {50.0f, 20},
                        {30.0f, 33}, {1000.0f, 1}, {1.0f, 1000}, {0.3f, 3333}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hertz << " Hz");
    ASSERT_TRUE(OpenFreshWindow());
    PauseMillis(7);  // the ticks run from the call, not from the start
    const TTimer t = CreateTimer(c.hertz);
    ASSERT_NE(t, nullptr) << PlatformError();
    for (int k = 1; k <= 50; ++k) {
      ASSERT_EQ(WaitTimer(t), 1) << "wait " << k;
      // Tick k must land at exactly 7 + k x period, so no fraction builds up. At 59 Hz tick 50 is
      // at 7 + 800 = 807, not near 7 + 847 = 854.
      ASSERT_EQ(script::Now(), 7 + static_cast<std::int64_t>(k) * c.period_ms) << "wait " << k;
    }
  }
}

TEST(CreateTimer, RefusesAPeriodUnderOneMillisecondOrNone) {
  // 1001 Hz gives 0.999 ms, truncated to 0. Zero, negative, NaN and infinite rates give no usable
  // period either.
  const float cases[] = {
      1001.0f, 5000.0f, 0.0f, -60.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
  for (float hertz : cases) {
    SCOPED_TRACE(::testing::Message() << hertz << " Hz");
    ASSERT_TRUE(OpenFreshWindow());
    EXPECT_EQ(CreateTimer(hertz), nullptr);
    EXPECT_FALSE(PlatformError().empty());
  }
}

TEST(CreateTimer, RunsAtMostSixteenTimers) {
  ASSERT_TRUE(OpenFreshWindow());
  // Refusing 5000 Hz first means all sixteen timers below must still succeed.
  ASSERT_EQ(CreateTimer(5000.0f), nullptr);  // a refused timer takes no place
  std::set<TTimer> timers;
  TTimer last = nullptr;
  for (int i = 0; i < 16; ++i) {
    last = CreateTimer(60.0f);
    ASSERT_NE(last, nullptr) << "timer " << i + 1 << ": " << PlatformError();
    timers.insert(last);
  }
  // The set drops duplicates, so a size of 16 shows every handle is distinct.
  EXPECT_EQ(timers.size(), 16u);
  EXPECT_EQ(CreateTimer(60.0f), nullptr);
  EXPECT_FALSE(PlatformError().empty());
  EXPECT_EQ(WaitTimer(last), 1) << "the sixteenth ticks too";
  // No virtual time passed while the timers were created, so the sixteenth one's first tick comes
  // at 16.
  EXPECT_EQ(script::Now(), 16);
}

TEST(CreateTimer, ReturnsNoneWhenTheTickSourceCannotStart) {
  ASSERT_TRUE(OpenFreshWindow());
  // The scripted failure's text must come back unchanged from PlatformError.
  script::FailTimers("no timer thread");
  EXPECT_EQ(CreateTimer(60.0f), nullptr);
  EXPECT_EQ(PlatformError(), "no timer thread");
}

// A 60 Hz timer created at virtual time 0 in an open window; the first tick
// comes at 16 ms.
class WaitTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenFreshWindow());
    timer_ = CreateTimer(60.0f);
    ASSERT_NE(timer_, nullptr) << PlatformError();
    // The hook runs each time WaitTimer wakes on a message, so waits_ counts those wakeups.
    script::OnWait([this] { ++waits_; });
  }

  TTimer timer_ = nullptr;
  int waits_ = 0;  // times WaitTimer waited for a message
};

TEST_F(WaitTimerTest, FirstCallCountsTheTicksSinceCreationAndFlipHandlesNone) {
  PauseMillis(100);
  // 100 ms holds six 16 ms ticks (16, 32, ..., 96). Since Flip leaves them untouched, WaitTimer
  // finds them all at once.
  Flip(0);  // leaves the six ticks due (16..96) pending
  EXPECT_EQ(WaitTimer(timer_), 6);
  EXPECT_EQ(script::Now(), 100) << "they were pending, so no waiting was needed";
  // Even with ticks already pending, WaitTimer takes exactly one message before it returns.
  EXPECT_EQ(waits_, 1);
}

TEST(WaitTimer, AlwaysWaitsForAMessageEvenWithTicksCountedAlready) {
  struct Case {
    const char* name;
    bool key_at_40;
    std::int64_t returns_at;
    int ticks;
  };
  const Case cases[] = {
      {"the next message is the tick at 48", false, 48, 2},
      {"the next message is a key at 40; the tick at 32 suffices", true, 40, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(OpenFreshWindow());
    const TTimer timer = CreateTimer(60.0f);
    ASSERT_NE(timer, nullptr);
    // The first tick comes at 16. The 20 ms pause then brings the time to 36.
    ASSERT_EQ(WaitTimer(timer), 1);
    PauseMillis(20);              // now 36
    EXPECT_EQ(KeyHit(KEY_A), 0);  // counts the tick at 32
    if (c.key_at_40) script::KeyDown(40, KEY_A);
    // Without the key, the wait runs to the tick at 48 and returns 2 (32 and 48). With the key at
    // 40, it returns there with the single tick KeyHit already counted.
    EXPECT_EQ(WaitTimer(timer), c.ticks);
    EXPECT_EQ(script::Now(), c.returns_at);
  }
}

TEST_F(WaitTimerTest, AfterALongPauseOneReturnCountsEveryMissedTickThenEvery16MsAgain) {
  ASSERT_EQ(WaitTimer(timer_), 1);  // at 16
  script::Press(500, KEY_A);        // during the pause: not handled by it
  PauseMillis(1000);                // now 1016
  waits_ = 0;
  // The ticks from 32 to 1008 number (1008 - 32) / 16 + 1 = 62. The next tick, 1024, is still
  // ahead at 1016.
  EXPECT_EQ(WaitTimer(timer_), 62);  // the ticks 32, 48, ..., 1008
  EXPECT_EQ(script::Now(), 1016);
  EXPECT_EQ(waits_, 1);
  EXPECT_EQ(KeyHit(KEY_A), 1) << "the press made during the pause is counted afterwards";
  // Reading the count with KeyHit clears it, so a second read gives 0.
  EXPECT_EQ(KeyHit(KEY_A), 0);
  // After the catch-up the ticks keep their original grid: 1024, 1040, ..., 1104, six calls with
  // one tick each.
  for (std::int64_t at = 1024; at <= 1024 + 16 * 5; at += 16) {
    EXPECT_EQ(WaitTimer(timer_), 1);
    EXPECT_EQ(script::Now(), at);
  }
}

TEST_F(WaitTimerTest, AKeyMessageWakesTheWaitButItGoesOnUntilATick) {
  ASSERT_EQ(WaitTimer(timer_), 1);  // at 16
  // Both key messages, at 20 and 24, fall inside the wait for the tick at 32.
  script::KeyDown(20, KEY_A);
  script::KeyUp(24, KEY_A);
  waits_ = 0;
  EXPECT_EQ(WaitTimer(timer_), 1);
  EXPECT_EQ(script::Now(), 32);
  EXPECT_EQ(waits_, 3) << "woken at 20, at 24 and by the tick at 32";
  EXPECT_EQ(KeyHit(KEY_A), 1) << "the wait handled the key's messages";
}

TEST_F(WaitTimerTest, EachTimerCountsItsOwnTicks) {
  const TTimer slow = CreateTimer(20.0f);  // every 50 ms
  ASSERT_NE(slow, nullptr) << PlatformError();
  EXPECT_EQ(WaitTimer(slow), 1);
  EXPECT_EQ(script::Now(), 50);
  // Ticks of timer_ that arrive while another timer is being waited on stay counted for timer_ and
  // are not lost.
  EXPECT_EQ(WaitTimer(timer_), 4) << "16, 32 and 48 handled by the other wait, then 64";
  EXPECT_EQ(script::Now(), 64);
  EXPECT_EQ(WaitTimer(slow), 1);
  // slow keeps its own 50 ms grid from creation at 0, so the waits on timer_ leave its second tick
  // at 100.
  EXPECT_EQ(script::Now(), 100);
}

TEST(PauseMillis, SleepsTheGivenTimeAndSkipsNegativeValues) {
  struct Case {
    int ms;
    std::int64_t advance;
  };
  // Every negative value, INT_MIN included, must leave the time where it was.
  const Case cases[] = {{250, 250}, {1, 1}, {0, 0}, {-1, 0}, {-1000, 0}, {INT_MIN, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "PauseMillis(" << c.ms << ")");
    ASSERT_TRUE(OpenFreshWindow());
    // Starting at 40 lets the check tell an unchanged clock from one moved back.
    PauseMillis(40);
    PauseMillis(c.ms);
    EXPECT_EQ(script::Now(), 40 + c.advance);
  }
}

TEST(ClockMillis, FollowsTheSystemCounterAndWrapsAsA32BitInteger) {
  ASSERT_TRUE(OpenFreshWindow());
  EXPECT_EQ(ClockMillis(), 0);
  PauseMillis(1234);
  EXPECT_EQ(ClockMillis(), 1234);
  // 1234 + INT_MAX is 2^31 + 1233, which wraps to INT_MIN + 1233 as a signed 32-bit value.
  PauseMillis(INT_MAX);  // 2^31 + 1233
  EXPECT_EQ(ClockMillis(), INT_MIN + 1233);
  PauseMillis(INT_MAX);
  PauseMillis(2);  // 2^32 + 1234
  // The total is 1234 + 2 x (2^31 - 1) + 2 = 2^32 + 1234, which wraps back to 1234.
  EXPECT_EQ(ClockMillis(), 1234);
}

}  // namespace
