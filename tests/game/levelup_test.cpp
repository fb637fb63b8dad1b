// The level-up: the new level's strength, time limit, damage and letter,
// and the bonus of every fifth level with its message and pause.
#include "game_fixture.h"

namespace {

constexpr int kNone = -1;  // no bonus draw queued: not a bonus level

class LevelUpTest : public GameTest {
 protected:
  // The house of level L falls at MomZ of MaxZ, with the hit that took
  // its damage past the strength.
  static void FallAt(int L, float MaxZ, float MomZ) {
    SetRecord(L, MomZ, MaxZ, 100.0f * static_cast<float>(L) + 5.0f, 100.0f * static_cast<float>(L));
  }
  static void QueueDraws(int bonus, int letter) {
    rec::Draws().clear();
    if (bonus != kNone) rec::Draws().push_back(bonus);
    rec::Draws().push_back(letter);
  }
};

TEST_F(LevelUpTest, NewLevelValues) {
  struct Case {
    int L;
    float MaxZ, MomZ;  // of the level won
    int bonus;
    int new_L;
    float new_MaxZ, new_MaxP, new_MomP;
  };
  const Case cases[] = {
      {1, 50.0f, 12.0f, kNone, 2, 63.0f, 200.0f, 0.0f},
      {2, 63.0f, 20.0f, kNone, 3, 59.0f, 300.0f, 0.0f},
      {3, 59.0f, 30.0f, kNone, 4, 41.0f, 400.0f, 0.0f},
      {4, 41.0f, 35.0f, 0, 5, 41.0f, 500.0f, 0.0f},
      {4, 41.0f, 35.0f, 1, 5, 16.0f, 500.0f, 250.0f},
      {4, 41.0f, 35.0f, 2, 5, 16.0f, 375.0f, 0.0f},
      {9, 20.0f, 5.0f, 1, 10, 20.0f, 1000.0f, 500.0f},
      {9, 20.0f, 5.0f, 2, 10, 20.0f, 750.0f, 0.0f},
      {50, 4.0f, 4.0f, kNone, 51, 0.0f, 5100.0f, 0.0f},
      {54, 3.0f, 3.0f, 0, 55, 25.0f, 5500.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.L) + ", bonus " + std::to_string(c.bonus));
    FallAt(c.L, c.MaxZ, c.MomZ);
    QueueDraws(c.bonus, KEY_G);
    secs = 13;
    secs2 = 40;
    go = 0;

    EXPECT_EQ(P->LU(), 0);

    EXPECT_EQ(P->L, c.new_L);
    EXPECT_EQ(P->MaxZ, c.new_MaxZ);
    EXPECT_EQ(P->MaxP, c.new_MaxP);
    EXPECT_EQ(P->MomP, c.new_MomP);
    EXPECT_EQ(P->MomZ, 0.0f);
    EXPECT_EQ(KeyTip, KEY_G);
    EXPECT_EQ(Bonus, -1);
    EXPECT_TRUE(rec::Draws().empty());  // one draw, or two on a bonus level
    // the frame counters and the end flag are the frame rules' own
    EXPECT_EQ(secs, 13);
    EXPECT_EQ(secs2, 40);
    EXPECT_EQ(go, 0);
  }
}

TEST_F(LevelUpTest, BonusLevelShowsItsMessageAndPausesBeforeTheLetterIsDrawn) {
  struct Case {
    int new_L;
    int bonus;
    const char* message;
  };
  const Case cases[] = {
      {5, 0, "Bonus erhalten: +25s Zeit"},
      {5, 1, "Bonus erhalten: Das Haus hat schon 50% Schaden"},
      {5, 2, "Bonus erhalten: Das Haus wurde instabil gebaut"},
      {10, 1, "Bonus erhalten: Das Haus hat schon 50% Schaden"},
      {15, 2, "Bonus erhalten: Das Haus wurde instabil gebaut"},
      {50, 0, "Bonus erhalten: +25s Zeit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.new_L) + ", bonus " + std::to_string(c.bonus));
    FallAt(c.new_L - 1, 30.0f, 10.0f);
    rec::Calls().clear();
    QueueDraws(c.bonus, KEY_T);

    P->LU();

    EXPECT_EQ(RecordedCalls(), (std::vector<std::string>{
                                   "Rand(0, 2, " + std::to_string(c.bonus) + ")",
                                   "DrawText(\"" + std::string(c.message) + "\", 0, 160)",
                                   "Flip(0)",
                                   "PauseMillis(1000)",
                                   "Rand(65, 90, 84)",
                               }));
  }
}

TEST_F(LevelUpTest, OtherLevelsDrawOnlyTheLetter) {
  for (int new_L : {2, 3, 4, 6, 7, 9, 11, 51, 56}) {
    SCOPED_TRACE("level " + std::to_string(new_L));
    FallAt(new_L - 1, 30.0f, 10.0f);
    rec::Calls().clear();
    QueueDraws(kNone, KEY_T);

    P->LU();

    EXPECT_EQ(RecordedCalls(), (std::vector<std::string>{"Rand(65, 90, 84)"}));
    EXPECT_EQ(Bonus, -1);
  }
}

TEST_F(LevelUpTest, NewLetterIsTheOneDrawnEvenTheOldOne) {
  for (int letter : {KEY_A, KEY_Z, KEY_M}) {
    SCOPED_TRACE("letter " + std::to_string(letter));
    KeyTip = KEY_M;
    FallAt(2, 30.0f, 10.0f);
    QueueDraws(kNone, letter);
    P->LU();
    EXPECT_EQ(KeyTip, letter);
  }
}

}  // namespace
