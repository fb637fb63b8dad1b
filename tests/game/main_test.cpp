// The main program on the recording platform: the start-up calls in their
// order, the first level's record, and a frame on to Escape.
#include "game_fixture.h"

namespace {

using MainTest = GameTest;

TEST_F(MainTest, StartUpOpensTheWindowStartsTheTimerSeedsFromTheClockThenPlaysLevel1) {
  rec::KeyCounts()[KEY_ESCAPE] = 1;  // read at the end of the first frame
  int code = -1;
  try {
    GameMain();
  } catch (const rec::Ended& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 0);

  const std::vector<std::string> calls = RecordedCalls();
  const std::vector<std::string> start_up = {
      "SetWindowTitle(\"Tandelcup #001 - Nebelfrist... [Projekt von Jorvald Kessmar]\")",
      "Graphics(730, 220, 0, 60, 0)",
      "CreateTimer(60)",
      "ClockMillis()",
      "SeedRnd(123456)",
      "Cls()",
      "WaitTimer()",
  };
  ASSERT_GE(calls.size(), start_up.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + start_up.size()), start_up);

  // The first frame shows the record as start-up left it, and Escape ends
  // the game after that frame's Flip.
  auto has = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
  EXPECT_TRUE(has("DrawText(\"Level 1 (Zeit: 0s von 50s)\", 0, 100)"));
  EXPECT_TRUE(has("DrawText(\"100% (Zerstoert: 0/100)\", 260, 130)"));
  const std::vector<std::string> end = {"KeyHit(65)", "Flip(0)", "KeyHit(27)", "EndProgram(0)"};
  ASSERT_GE(calls.size(), end.size());
  EXPECT_EQ(std::vector<std::string>(calls.end() - end.size(), calls.end()), end);
  EXPECT_EQ(rec::Only(rec::Op::kCls).size(), 1u);

  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->L, 1);
  EXPECT_EQ(P->MomZ, 0.0f);
  EXPECT_EQ(P->MaxZ, 50.0f);
  EXPECT_EQ(P->MomP, 0.0f);
  EXPECT_EQ(P->MaxP, 100.0f);
  EXPECT_EQ(KeyTip, KEY_A);
  EXPECT_EQ(Bonus, -1);
}

}  // namespace
