// The house and level record: construction, the strength rule GMaxP and the
// time-limit rule GMaxZ.
#include "game_fixture.h"

namespace {

using RecordTest = GameTest;

TEST_F(RecordTest, NewRecordHoldsOnlyZeros) {
  const TP t;
  EXPECT_EQ(t.L, 0);
  EXPECT_EQ(t.MomZ, 0.0f);
  EXPECT_EQ(t.MaxZ, 0.0f);
  EXPECT_EQ(t.MomP, 0.0f);
  EXPECT_EQ(t.MaxP, 0.0f);
}

TEST_F(RecordTest, TimeLimitIsCarriedTimePlusFiftyDivLevel) {
  struct Case {
    int L;
    float G;
    float MaxZ;
  };
  const Case cases[] = {
      {1, 0.0f, 50.0f},  {2, 0.0f, 25.0f}, {3, 0.0f, 16.0f}, {26, 0.0f, 1.0f},  {50, 0.0f, 1.0f},
      {51, 0.0f, 0.0f},  {3, 10.0f, 26.0f}, {26, 7.0f, 8.0f}, {51, 7.0f, 7.0f}, {80, 33.0f, 33.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("L " + std::to_string(c.L) + ", G " + std::to_string(c.G));
    TP t;
    t.L = c.L;
    t.MaxZ = 999.0f;  // the old limit plays no part
    EXPECT_EQ(t.GMaxZ(c.G), 0);
    EXPECT_EQ(t.MaxZ, c.MaxZ);
    t.GMaxZ(c.G);  // the same again gives the same
    EXPECT_EQ(t.MaxZ, c.MaxZ);
    EXPECT_EQ(t.L, c.L);
  }
}

TEST_F(RecordTest, StrengthIsHundredPerLevelOrSeventyFiveWithBonusTwo) {
  struct Case {
    int L;
    int bonus;
    float MaxP;
    int bonus_after;  // only the bonus 2 is used up here
  };
  const Case cases[] = {
      {5, -1, 500.0f, -1}, {5, 0, 500.0f, 0},    {5, 1, 500.0f, 1},
      {5, 2, 375.0f, -1},  {1, -1, 100.0f, -1}, {10, 2, 750.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("L " + std::to_string(c.L) + ", Bonus " + std::to_string(c.bonus));
    Bonus = c.bonus;
    TP t;
    t.L = c.L;
    t.MaxP = 12345.0f;  // the old strength plays no part
    EXPECT_EQ(t.GMaxP(), 0);
    EXPECT_EQ(t.MaxP, c.MaxP);
    EXPECT_EQ(Bonus, c.bonus_after);
  }
}

TEST_F(RecordTest, BonusTwoWeakensOnlyTheFirstStrengthAfterIt) {
  for (int level : {5, 7}) {
    SCOPED_TRACE("L " + std::to_string(level));
    Bonus = 2;
    TP t;
    t.L = level;
    t.GMaxP();
    EXPECT_EQ(t.MaxP, static_cast<float>(75 * level));
    t.GMaxP();
    EXPECT_EQ(t.MaxP, static_cast<float>(100 * level));
    EXPECT_EQ(Bonus, -1);
  }
}

// The frame rules reach LU, and LU reaches GMaxP and GMaxZ, through the
// record's own type: a record that overrides them is heard from.
TEST_F(RecordTest, RulesAreReachedThroughTheRecordsOwnType) {
  auto watched = std::make_unique<WatchedTP>();
  WatchedTP& w = *watched;
  w.L = 1;
  w.MaxZ = 50.0f;
  w.MomZ = 12.0f;
  w.MaxP = 100.0f;
  w.MomP = 100.0f;
  P = std::move(watched);
  rec::KeyCounts()[KeyTip] = 1;
  rec::Draws() = {70};

  EXPECT_TRUE(FrameRules());

  EXPECT_EQ(w.log, (std::vector<std::string>{"LU", "GMaxP", "GMaxZ(38)"}));
  EXPECT_EQ(w.L, 2);
  EXPECT_EQ(w.MaxZ, 63.0f);
}

}  // namespace
