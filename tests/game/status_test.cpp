// The status display drawn in every frame, and the bar with its outline.
#include "game_fixture.h"

namespace {

using StatusTest = GameTest;

// The bar as the display draws it, with the filled part w pixels long.
std::vector<std::string> BarCalls(const std::string& w) {
  // The bar's outline spans x 150 to 254 and y 133 to 141. The filled part starts 2 px inside, at
  // (152, 135), and is 5 px high. `w` is spliced in as text, so each caller chooses how the width
  // is written.
  return {
      "DrawLine(150, 133, 254, 133, 1)", "DrawLine(150, 133, 150, 141, 1)", "DrawLine(150, 141, 254, 141, 1)",
      "DrawLine(254, 133, 254, 141, 1)", "DrawRect(152, 135, " + w + ", 5)",
  };
}

// The start-up record gives a strength of 100 and a limit of 50. So the first frame shows "0s von
// 50s", a full bar of width 100 and "0/100". The whole call sequence is compared, order included.
TEST_F(StatusTest, FirstFrameDrawsEightItemsInOrder) {
  StartUpRecord();
  StatusDisplay();

  std::vector<std::string> expected = {
      "DrawText(\"Maerchen: Strohwind (Gebr. Quendler)\", 0, 0)",
      "DrawText(\"Du bist der Wolf und versuchst die Haeuser der Borstlinge zu zerstoeren, indem du pustest\", 0, "
      "30)",
      "DrawText(\"Aufgabe: Puste indem du die Taste [A] antippst\", 0, 60)",
      "DrawText(\"Level 1 (Zeit: 0s von 50s)\", 0, 100)",
      "DrawText(\"Hauszustand:\", 0, 130)",
  };
  // The bar's five calls come between the "Hauszustand:" label and its percentage text.
  for (const std::string& c : BarCalls("100")) expected.push_back(c);
  expected.push_back("DrawText(\"100% (Zerstoert: 0/100)\", 260, 130)");
  expected.push_back("DrawText(\"[ESC] zum beenden\", 0, 200)");
  EXPECT_EQ(RecordedCalls(), expected);
}

TEST_F(StatusTest, LaterStatesShowLetterLevelTimeAndHouse) {
  struct Case {
    const char* what;
    int L;
    float MomZ, MaxZ, MomP, MaxP;
    int KeyTip;
    const char* task;   // item 3
    const char* level;  // item 4
    const char* house;  // item 7, the text beside the bar
    float bar;          // the filled part's width
  };
  // Worked numbers: the first case's bar is 300/3 - 5/3 = 98.333 while its text says 98%. In the
  // second case the bar is 100 - 33.333 = 66.667 but the text says 66%, not 67%, so the text drops
  // the fraction. The bar is given as two separate float quotients, so the comparison at the rect
  // check catches a single combined quotient.
  const Case cases[] = {
      {"a third of a point per level", 3, 0, 59, 5, 300, KEY_A, "Aufgabe: Puste indem du die Taste [A] antippst",
       "Level 3 (Zeit: 0s von 59s)", "98% (Zerstoert: 5/300)", 300.0f / 3.0f - 5.0f / 3.0f},
      {"two quotients, not one", 3, 7, 59, 100, 300, KEY_A, "Aufgabe: Puste indem du die Taste [A] antippst",
       "Level 3 (Zeit: 7s von 59s)", "66% (Zerstoert: 100/300)", 300.0f / 3.0f - 100.0f / 3.0f},
      {"damage equal to the strength", 1, 20, 50, 100, 100, KEY_A, "Aufgabe: Puste indem du die Taste [A] antippst",
       "Level 1 (Zeit: 20s von 50s)", "0% (Zerstoert: 100/100)", 0.0f},
      {"level 5 after bonus 2", 5, 0, 16, 0, 375, KEY_C, "Aufgabe: Puste indem du die Taste [C] antippst",
       "Level 5 (Zeit: 0s von 16s)", "75% (Zerstoert: 0/375)", 75.0f},
      {"level 5 after bonus 1", 5, 0, 16, 250, 500, KEY_D, "Aufgabe: Puste indem du die Taste [D] antippst",
       "Level 5 (Zeit: 0s von 16s)", "50% (Zerstoert: 250/500)", 50.0f},
      {"level 5 after bonus 0", 5, 0, 41, 0, 500, KEY_E, "Aufgabe: Puste indem du die Taste [E] antippst",
       "Level 5 (Zeit: 0s von 41s)", "100% (Zerstoert: 0/500)", 100.0f},
      {"the last letter", 7, 3, 12, 35, 700, KEY_Z, "Aufgabe: Puste indem du die Taste [Z] antippst",
       "Level 7 (Zeit: 3s von 12s)", "95% (Zerstoert: 35/700)", 95.0f},
      {"two digits everywhere", 12, 10, 99, 420, 1200, KEY_Q, "Aufgabe: Puste indem du die Taste [Q] antippst",
       "Level 12 (Zeit: 10s von 99s)", "65% (Zerstoert: 420/1200)", 65.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // `SetRecord` takes the level and the four time and damage values. `KeyTip` is a separate
    // global and is set on its own.
    SetRecord(c.L, c.MomZ, c.MaxZ, c.MomP, c.MaxP);
    KeyTip = c.KeyTip;
    // Clearing here leaves only this one display's calls to check.
    rec::Calls().clear();

    StatusDisplay();

    // The seven texts are indexed from 0. Index 2 is the task, 3 the level row, 4 the
    // "Hauszustand:" label and 5 the percentage beside the bar.
    const std::vector<rec::Call> texts = rec::Only(rec::Op::kText);
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[2].text, c.task);
    EXPECT_EQ(texts[3].text, c.level);
    EXPECT_EQ(texts[5].text, c.house);
    const std::vector<rec::Call> rects = rec::Only(rec::Op::kRect);
    ASSERT_EQ(rects.size(), 1u);
    // Both sides are the same float widened to double, so exact equality holds only if the display
    // passes the computed width on without rounding.
    EXPECT_EQ(rects[0].args[2], static_cast<double>(c.bar));  // exactly, never rounded
    // the display changes nothing
    EXPECT_EQ(P->L, c.L);
    EXPECT_EQ(P->MomZ, c.MomZ);
    EXPECT_EQ(P->MaxZ, c.MaxZ);
    EXPECT_EQ(P->MomP, c.MomP);
    EXPECT_EQ(P->MaxP, c.MaxP);
    EXPECT_EQ(KeyTip, c.KeyTip);
  }
}

// Level 3 with 5 of 300 damage gives 100 - 5/3 = 98.333. The test rejects 98, the value the text
// shows.
TEST_F(StatusTest, FractionalHouseStateGoesToTheBarUnrounded) {
  SetRecord(3, 0, 59, 5, 300);
  StatusDisplay();
  const double w = rec::Only(rec::Op::kRect).at(0).args[2];
  EXPECT_NEAR(w, 98.3333, 0.0001);
  EXPECT_NE(w, 98.0);
}

// The values include ones above 100 and below 0, so `FB` must pass any width through unclamped and
// return 0. The expected text carries `v` to 9 significant digits: 99.6f is written 99.5999985,
// matching only if the float is not rounded on the way.
TEST_F(StatusTest, BarIsFourLinesThenTheFilledPartPassedUnchanged) {
  for (float v : {0.0f, 98.5f, 99.6f, 100.0f, 102.0f, 250.0f, -3.5f}) {
    SCOPED_TRACE("MomV " + std::to_string(v));
    rec::Calls().clear();
    EXPECT_EQ(FB(150, 133, v), 0);
    std::ostringstream w;
    w.precision(9);
    w << v;
    EXPECT_EQ(RecordedCalls(), BarCalls(w.str()));
  }
}

// `DUR(x, y, w, h)` draws its corners at x+w and y+h. Here that is 10+30 = 40 and 20+40 = 60, in
// the order top, left, bottom, right. `DL` forwards negative coordinates unchanged, with a last
// argument of 1.
TEST_F(StatusTest, OutlineAndLineHelpers) {
  EXPECT_EQ(DUR(10, 20, 30, 40), 0);
  EXPECT_EQ(DL(-1, 2, 3, -4), 0);
  EXPECT_EQ(RecordedCalls(), (std::vector<std::string>{
                                 "DrawLine(10, 20, 40, 20, 1)",  // top
                                 "DrawLine(10, 20, 10, 60, 1)",  // left
                                 "DrawLine(10, 60, 40, 60, 1)",  // lower
                                 "DrawLine(40, 20, 40, 60, 1)",  // right
                                 "DrawLine(-1, 2, 3, -4, 1)",
                             }));
}

}  // namespace
