// The pictures the game shows, pixel for pixel: the first frame, and the bar
// as the house's state changes.
#include "whole_game.h"

namespace whole {
namespace {

TEST(Picture, FirstFrameShowsTheTaleTheTaskAndAFullBar) {
  Game game;
  std::unique_ptr<core::BackBuffer> first;
  game.at_frame_start = [](int) { PressNow(KEY_ESCAPE); };
  game.at_present = [&](int, std::int64_t, const core::BackBuffer& picture) {
    first = std::make_unique<core::BackBuffer>(picture);
  };
  EXPECT_EQ(game.Run(), 0);
  ASSERT_NE(first, nullptr);

  EXPECT_TRUE(ShowsStatus(*first, {"Aufgabe: Puste indem du die Taste [A] antippst", "Level 1 (Zeit: 0s von 50s)",
                                   "100% (Zerstoert: 0/100)"}));
  EXPECT_TRUE(BarShows(*first, 251));
}

TEST(Picture, TheBarAndItsTextFollowTheHouse) {
  struct Case {
    int level;
    float damage;
    int last_filled;  // below 152: nothing filled
    const char* text;
  };
  const Case cases[] = {
      {1, 0, 251, "100% (Zerstoert: 0/100)"},    // 100
      {1, 100, 151, "0% (Zerstoert: 100/100)"},  // 0: the house still stands
      {2, 1, 250, "99% (Zerstoert: 1/200)"},     // 99.5: column 251's centre lies on the edge
      {3, 5, 249, "98% (Zerstoert: 5/300)"},     // 98.33
      {5, 2, 251, "99% (Zerstoert: 2/500)"},     // 99.6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", damage " + std::to_string(static_cast<int>(c.damage)));
    // Hit the shown letter up to the level and the damage, then let the
    // damage ebb to the value and show that frame.
    Game game;
    SupplyBonusAndLetters(0, {KEY_M});
    int target = 0;
    game.at_frame_start = [&](int k) {
      if (P->L == c.level && P->MomP == c.damage) {
        target = k;
        PressNow(KEY_ESCAPE);
      } else if (P->L < c.level || P->MomP < c.damage) {
        PressNow(KeyTip);
      }
    };
    std::unique_ptr<core::BackBuffer> shown;
    game.at_present = [&](int k, std::int64_t, const core::BackBuffer& picture) {
      if (k == target) shown = std::make_unique<core::BackBuffer>(picture);
    };
    EXPECT_EQ(game.Run(), 0);
    ASSERT_NE(shown, nullptr);
    core::BackBuffer row;
    row.Text("Hauszustand:", 0, 130);
    row.Text(c.text, 260, 130);
    EXPECT_TRUE(SameRows(*shown, row, 130, 145, true));
    EXPECT_TRUE(BarShows(*shown, c.last_filled));
  }
}

}  // namespace
}  // namespace whole
