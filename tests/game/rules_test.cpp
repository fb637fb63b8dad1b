// The frame rules: the hit, the damage decay, the game clock, the fall of
// the house, the clamp and the time-out, one frame at a time.
#include "game_fixture.h"

namespace {

class FrameRulesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartUpRecord();
  }
  static void HitShownLetter(int presses = 1) { rec::KeyCounts()[KeyTip] = presses; }
};

TEST_F(FrameRulesTest, AHitAddsFiveOnceHoweverManyPresses) {
  struct Case {
    int presses;
    float MomP;
  };
  const Case cases[] = {{0, 40.0f}, {1, 45.0f}, {3, 45.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("presses " + std::to_string(c.presses));
    P->MomP = 40.0f;
    rec::Reset();
    if (c.presses > 0) HitShownLetter(c.presses);
    EXPECT_TRUE(FrameRules());
    EXPECT_EQ(P->MomP, c.MomP);
    EXPECT_TRUE(rec::KeyCounts().empty());  // the count was read and reset
  }
}

TEST_F(FrameRulesTest, AsksForTheShownLetterOnceAFrameAndNothingElse) {
  KeyTip = KEY_M;
  rec::KeyCounts()[KEY_A] = 2;  // another letter's presses score nothing
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    rec::Calls().clear();
    EXPECT_TRUE(FrameRules());
    EXPECT_EQ(RecordedCalls(), (std::vector<std::string>{"KeyHit(77)"}));
  }
  EXPECT_EQ(P->MomP, 0.0f);
  EXPECT_EQ(rec::KeyCounts()[KEY_A], 2);
}

TEST_F(FrameRulesTest, FirstFrameHasNeitherDecayNorGameSecond) {
  P->MomP = 10.0f;
  EXPECT_TRUE(FrameRules());
  EXPECT_EQ(P->MomP, 10.0f);
  EXPECT_EQ(P->MomZ, 0.0f);
  EXPECT_EQ(secs, 1);
  EXPECT_EQ(secs2, 1);
  EXPECT_EQ(go, 0);
}

TEST_F(FrameRulesTest, DecayAfterTwentySixFramesAndGameSecondAfterSixtyOne) {
  struct Case {
    int secs, secs2;   // as the frame begins
    float MomP, MomZ;  // as the frame ends, from 10 and 3
    int secs_end, secs2_end;
  };
  const Case cases[] = {
      {25, 0, 10.0f, 3.0f, 26, 1},  // not yet
      {26, 0, 9.0f, 3.0f, 1, 1},    // decay: the counter starts again
      {0, 60, 10.0f, 3.0f, 1, 61},  // not yet
      {0, 61, 10.0f, 4.0f, 1, 1},   // a game second
      {26, 61, 9.0f, 4.0f, 1, 1},   // both in one frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("secs " + std::to_string(c.secs) + ", secs2 " + std::to_string(c.secs2));
    P->MomP = 10.0f;
    P->MomZ = 3.0f;
    secs = c.secs;
    secs2 = c.secs2;
    EXPECT_TRUE(FrameRules());
    EXPECT_EQ(P->MomP, c.MomP);
    EXPECT_EQ(P->MomZ, c.MomZ);
    EXPECT_EQ(secs, c.secs_end);
    EXPECT_EQ(secs2, c.secs2_end);
  }
}

TEST_F(FrameRulesTest, DecayOnAnUndamagedHouseLeavesNoDamage) {
  secs = 26;
  EXPECT_TRUE(FrameRules());
  EXPECT_EQ(P->MomP, 0.0f);
  EXPECT_EQ(P->L, 1);
}

TEST_F(FrameRulesTest, TwentyHitsLeaveTheFirstHouseStandingTheTwentyFirstFellsIt) {
  rec::Draws() = {KEY_Q};
  for (int frame = 1; frame <= 20; ++frame) {
    HitShownLetter();
    ASSERT_TRUE(FrameRules());
  }
  EXPECT_EQ(P->MomP, 100.0f);  // damage equal to the strength: it stands
  EXPECT_EQ(P->L, 1);
  EXPECT_TRUE(rec::Only(rec::Op::kRand).empty());

  HitShownLetter();
  EXPECT_TRUE(FrameRules());
  EXPECT_EQ(P->L, 2);
  EXPECT_EQ(P->MomP, 0.0f);
  EXPECT_EQ(KeyTip, KEY_Q);
}

// The hit comes before the decay, and the fall test sees both.
TEST_F(FrameRulesTest, HitThenDecayThenFallTest) {
  struct Case {
    float MomP;          // as the frame begins, strength 100, decay due
    float MomP_at_fall;  // what the fall test saw, or -1000 for no fall
    float MomP_end;
    int L;
  };
  const Case cases[] = {{96.0f, -1000.0f, 100.0f, 1}, {100.0f, 104.0f, 0.0f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.MomP));
    auto watched = std::make_unique<WatchedTP>();
    WatchedTP& w = *watched;
    w.L = 1;
    w.MaxZ = 50.0f;
    w.MaxP = 100.0f;
    w.MomP = c.MomP;
    P = std::move(watched);
    secs = 26;
    rec::Draws() = {KEY_B};
    HitShownLetter();
    EXPECT_TRUE(FrameRules());
    EXPECT_EQ(w.MomP_at_LU, c.MomP_at_fall);
    EXPECT_EQ(w.MomP, c.MomP_end);
    EXPECT_EQ(w.L, c.L);
  }
}

TEST_F(FrameRulesTest, TimeOutEndsTheFrameBeforeTheCountersMove) {
  struct Case {
    float MomZ;  // as the frame begins, limit 50, game second due
    bool goes_on;
    int secs_end, secs2_end;
  };
  const Case cases[] = {{48.0f, true, 8, 1}, {49.0f, false, 7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("MomZ " + std::to_string(c.MomZ));
    go = 0;
    P->MomZ = c.MomZ;
    secs = 7;
    secs2 = 61;
    EXPECT_EQ(FrameRules(), c.goes_on);
    EXPECT_EQ(go, c.goes_on ? 0 : 1);
    EXPECT_EQ(P->MomZ, c.MomZ + 1.0f);
    EXPECT_EQ(secs, c.secs_end);
    EXPECT_EQ(secs2, c.secs2_end);
  }
}

TEST_F(FrameRulesTest, AHouseFallingInTheLastSecondWinsTheLevelWithNoTimeCarried) {
  // The fall comes before the time-out test: the new level's own allowance
  // is all its time, and from level 51 on that is none, so the game ends in
  // the same frame.
  struct Case {
    const char* what;
    int L;
    float MomZ, MaxZ, MaxP;
    bool goes_on;
    float new_MaxZ;
  };
  const Case cases[] = {
      {"level 1 at 49 of 50 s", 1, 49, 50, 100, true, 25},
      {"level 50 at 0 of 1 s", 50, 0, 1, 5000, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshGameGlobals();
    rec::Reset();
    SetRecord(c.L, c.MomZ, c.MaxZ, c.MaxP, c.MaxP);
    secs2 = 61;
    rec::Draws() = {KEY_K};
    HitShownLetter();

    EXPECT_EQ(FrameRules(), c.goes_on);
    EXPECT_EQ(go, c.goes_on ? 0 : 1);
    EXPECT_EQ(P->L, c.L + 1);
    EXPECT_EQ(P->MomZ, 0.0f);
    EXPECT_EQ(P->MaxZ, c.new_MaxZ);
    EXPECT_EQ(secs2, c.goes_on ? 1 : 0);
  }
}

}  // namespace
