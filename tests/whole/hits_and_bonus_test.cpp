// Hits by real key events, the fall of the house, and the bonus levels with
// their one-second pause.
#include <map>

#include "whole_game.h"

namespace whole {
namespace {

TEST(Hits, PressesBetweenTwoFramesAddFiveOnce) {
  struct Case {
    const char* name;
    void (*keys)();  // all in the wait for frame 2
  };
  const Case cases[] = {
      {"one press", [] { script::Press(20, KEY_A); }},
      {"three presses",
       [] {
         for (std::int64_t at : {18, 22, 26}) script::Press(at, KEY_A);
       }},
      {"a held key with its repeats",
       [] {
         script::KeyDown(18, KEY_A);
         for (std::int64_t at : {20, 22, 24, 26}) script::KeyRepeat(at, KEY_A);
         script::KeyUp(28, KEY_A);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    c.keys();
    std::vector<float> damage(1);
    game.at_frame_start = [&](int k) {
      damage.push_back(P->MomP);
      if (k == 4) PressNow(KEY_ESCAPE);
    };
    EXPECT_EQ(game.Run(), 0);
    EXPECT_EQ(damage, (std::vector<float>{0, 0, 0, 5, 5})) << "damage at the start of frames 1..4";
  }
}

TEST(Hits, TwentyHitsLeaveTheFirstHouseStandingTheTwentyFirstFellsIt) {
  Game game;
  SupplyBonusAndLetters(0, {KEY_Q});
  for (int k = 1; k <= 21; ++k) script::Press(DuringWaitFor(k), KEY_A);
  std::map<int, State> starts;
  std::unique_ptr<core::BackBuffer> frame21, frame22;
  game.at_frame_start = [&](int k) {
    starts[k] = Current();
    if (k == 22) PressNow(KEY_ESCAPE);
  };
  game.at_present = [&](int k, std::int64_t, const core::BackBuffer& picture) {
    if (k == 21) frame21 = std::make_unique<core::BackBuffer>(picture);
    if (k == 22) frame22 = std::make_unique<core::BackBuffer>(picture);
  };
  EXPECT_EQ(game.Run(), 0);

  const State standing = starts.at(21);
  EXPECT_EQ(standing.L, 1);
  EXPECT_EQ(standing.MomP, 100.0f);
  EXPECT_EQ(standing.MaxP, 100.0f);
  const State next = starts.at(22);
  EXPECT_EQ(next.L, 2);
  EXPECT_EQ(next.MomP, 0.0f);
  EXPECT_EQ(next.MaxP, 200.0f);
  EXPECT_EQ(next.MaxZ, 75.0f) << "50 left and 25 granted";
  EXPECT_EQ(next.KeyTip, KEY_Q);
  ASSERT_EQ(script::RandCalls().size(), 1u) << "one letter drawn, no bonus";
  EXPECT_EQ(script::RandCalls()[0].lo, KEY_A);
  EXPECT_EQ(script::RandCalls()[0].hi, KEY_Z);

  // What the player sees: the empty house, then the new level and letter.
  ASSERT_NE(frame21, nullptr);
  ASSERT_NE(frame22, nullptr);
  EXPECT_TRUE(ShowsStatus(*frame21, {"Aufgabe: Puste indem du die Taste [A] antippst", "Level 1 (Zeit: 0s von 50s)",
                                     "0% (Zerstoert: 100/100)"}));
  EXPECT_TRUE(BarShows(*frame21, -1));
  core::BackBuffer rows;
  rows.Text("Aufgabe: Puste indem du die Taste [Q] antippst", 0, 60);
  rows.Text("Level 2 (Zeit: 0s von 75s)", 0, 100);
  EXPECT_TRUE(SameRows(*frame22, rows, 60, 115));
  EXPECT_TRUE(BarShows(*frame22, 251));
}

TEST(Hits, ALetterPressedBeforeItIsShownScoresWhenItIsShown) {
  // Level 1 asks for A, level 2 (from frame 22) for K. Frame 22 itself gets
  // no new press; only what was kept from level 1 can score there.
  struct Case {
    const char* name;
    void (*keys)();
    float damage_after_frame_22;
  };
  const Case cases[] = {
      {"K pressed in level 1", [] { script::Press(DuringWaitFor(3), KEY_K); }, 5},
      {"K pressed, then a switch to another application",
       [] {
         script::Press(DuringWaitFor(3), KEY_K);
         script::FocusLost(FrameTime(5) + 1);
         script::FocusGained(FrameTime(5) + 2);
       },
       0},
      {"M pressed in level 1", [] { script::Press(DuringWaitFor(3), KEY_M); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    SupplyBonusAndLetters(0, {KEY_K});
    for (int k = 1; k <= 21; ++k) script::Press(DuringWaitFor(k), KEY_A);
    c.keys();
    std::map<int, State> starts;
    game.at_frame_start = [&](int k) {
      starts[k] = Current();
      if (k == 23) PressNow(KEY_ESCAPE);
    };
    EXPECT_EQ(game.Run(), 0);
    ASSERT_EQ(starts.at(22).L, 2);
    EXPECT_EQ(starts.at(22).KeyTip, KEY_K);
    EXPECT_EQ(starts.at(22).MomP, 0.0f);
    EXPECT_EQ(starts.at(23).MomP, c.damage_after_frame_22);
  }
}

// ---- The bonus levels ------------------------------------------------------

const char* const kBonusMessage[3] = {
    "Bonus erhalten: +25s Zeit",
    "Bonus erhalten: Das Haus hat schon 50% Schaden",
    "Bonus erhalten: Das Haus wurde instabil gebaut",
};

// The letters of levels 2, 3, 4 and 5.
constexpr int kLetters[] = {KEY_C, KEY_D, KEY_E, KEY_Z};

// A game in which the shown letter is hit in every frame up to level 5 and
// after it, but not in the first frame of level 5, until frame `frames`.
// `in_pause` runs at the bonus message's Flip.
struct BonusGame {
  int bonus = 0;
  int frames = 320;
  std::function<void(std::int64_t now)> in_pause;

  int code = -1;
  int bonus_frame = 0;  // the frame in which level 5 began
  std::vector<State> starts{State{}};
  std::vector<bool> hit{false};
  std::vector<std::pair<int, std::int64_t>> presents;  // frame, time
  std::unique_ptr<core::BackBuffer> message_picture, first_of_level_5;

  void Play() {
    Game game;
    SupplyBonusAndLetters(bonus, {std::begin(kLetters), std::end(kLetters)});
    game.at_frame_start = [&](int k) {
      starts.push_back(Current());
      const bool press = bonus_frame == 0 || k != bonus_frame + 1;
      hit.push_back(press);
      if (press) PressNow(KeyTip);
      if (k == frames) PressNow(KEY_ESCAPE);
    };
    game.at_present = [&](int k, std::int64_t now, const core::BackBuffer& picture) {
      presents.emplace_back(k, now);
      // The level rises before the message is shown, so the first Flip of
      // the frame that enters level 5 is the bonus message's.
      if (bonus_frame == 0 && P->L == 5) {
        bonus_frame = k;
        message_picture = std::make_unique<core::BackBuffer>(picture);
        if (in_pause) in_pause(now);
      }
      if (bonus_frame != 0 && k == bonus_frame + 1) first_of_level_5 = std::make_unique<core::BackBuffer>(picture);
    };
    code = game.Run();
  }

  int PresentsIn(int frame) const {
    int n = 0;
    for (const auto& p : presents) n += p.first == frame;
    return n;
  }
};

TEST(BonusLevel, MessageOverTheOldLevelThenOneSecondThenTheFramesGoOn) {
  // A hit in every frame: level 1 falls in frame 21, level 2 in frame 62
  // (two decay steps; the first game second comes in that frame, so 74 are
  // carried), level 3 in frame 123 (two steps, a second: 89 carried), and
  // level 4 in frame 204, which begins with 397 of 400 damage (three steps)
  // and 1 of 101 game seconds; 100 seconds are carried into level 5.
  const StatusRows level_4 = {"Aufgabe: Puste indem du die Taste [E] antippst", "Level 4 (Zeit: 1s von 101s)",
                              "0% (Zerstoert: 397/400)"};  // 100 - 397 / 4 = 0.75
  const StatusRows level_5[3] = {
      {"Aufgabe: Puste indem du die Taste [Z] antippst", "Level 5 (Zeit: 0s von 135s)", "100% (Zerstoert: 0/500)"},
      {"Aufgabe: Puste indem du die Taste [Z] antippst", "Level 5 (Zeit: 0s von 110s)", "50% (Zerstoert: 250/500)"},
      {"Aufgabe: Puste indem du die Taste [Z] antippst", "Level 5 (Zeit: 0s von 110s)", "75% (Zerstoert: 0/375)"},
  };
  for (int bonus = 0; bonus <= 2; ++bonus) {
    SCOPED_TRACE("bonus " + std::to_string(bonus));
    BonusGame g;
    g.bonus = bonus;
    g.Play();
    EXPECT_EQ(g.code, 0);
    const int b = g.bonus_frame;
    ASSERT_GT(b, 0) << "level 5 reached";
    ASSERT_EQ(static_cast<int>(g.starts.size()), g.frames + 1);

    // The message, over the picture of the level just won, and nothing else.
    EXPECT_EQ(b, 204);
    auto expected = StatusPicture(level_4);
    expected->Text(kBonusMessage[bonus], 0, 160);
    EXPECT_TRUE(SameRows(*g.message_picture, *expected, 0, core::kScreenHeight - 1, true));
    EXPECT_TRUE(BarShows(*g.message_picture, 152)) << "0.75 fills column 152 alone";
    core::BackBuffer message_alone;
    message_alone.Text(kBonusMessage[bonus], 0, 160);
    EXPECT_TRUE(SameRows(*g.message_picture, message_alone, 146, 199))
        << "between the rows at 130 and 200 lies the message alone";

    // Two Flips 1000 ms apart in that frame; the next frame at the next
    // tick, and then one every 16 ms.
    ASSERT_EQ(g.PresentsIn(b), 2);
    std::vector<std::int64_t> times;
    for (const auto& p : g.presents)
      if (p.first >= b) times.push_back(p.second);
    EXPECT_EQ(times[0], FrameTime(b));
    EXPECT_EQ(times[1], FrameTime(b) + 1000);
    for (std::size_t j = 2; j < times.size(); ++j)
      ASSERT_EQ(times[j], FrameTime(b) + 1008 + kTickMs * static_cast<std::int64_t>(j - 2))
          << "frame " << b + static_cast<int>(j) - 1;
    EXPECT_EQ(g.PresentsIn(b + 1), 1);

    // The new level, as it begins and as the player first sees it.
    const State fresh = g.starts[b + 1];
    const float house[3] = {100, 50, 75};
    EXPECT_EQ(fresh.L, 5);
    EXPECT_EQ(fresh.KeyTip, KEY_Z);
    EXPECT_EQ(fresh.MaxP, bonus == 2 ? 375.0f : 500.0f);
    EXPECT_EQ(fresh.MomP, bonus == 1 ? 250.0f : 0.0f);
    EXPECT_EQ(fresh.MomZ, 0.0f);
    EXPECT_EQ(fresh.Bonus, -1);
    ASSERT_NE(g.first_of_level_5, nullptr);
    EXPECT_TRUE(ShowsStatus(*g.first_of_level_5, level_5[bonus]));
    EXPECT_TRUE(BarShows(*g.first_of_level_5, 151 + static_cast<int>(house[bonus])));

    // The pause took no game time: decay and clock count frames on.
    const Steps steps = StepsSeen(g.starts, g.hit);
    EXPECT_EQ(steps.decays, Except(Every(27, 26, 1, g.frames - 1), steps.level_ups));
    EXPECT_EQ(steps.seconds, Except(Every(62, 61, 1, g.frames - 1), steps.level_ups));
    EXPECT_EQ(steps.level_ups.count(b), 1u);

    // The bonus is drawn before the letter.
    const auto& calls = script::RandCalls();
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[3].lo, 0);
    EXPECT_EQ(calls[3].hi, 2);
    EXPECT_EQ(calls[4].lo, KEY_A);
  }
}

TEST(BonusLevel, KeysPressedDuringThePauseCountAtTheEndOfThatFrame) {
  struct Case {
    const char* name;
    int key;
    bool ends;
    float hit_in_first_frame;
  };
  const Case cases[] = {
      {"nothing", 0, false, 0},
      {"the new letter", KEY_Z, false, 5},
      {"the old letter", kLetters[2], false, 0},
      {"Escape", KEY_ESCAPE, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BonusGame g;
    g.bonus = 1;
    g.frames = 0;  // no Escape of its own: ended below
    g.in_pause = [&c, &g](std::int64_t now) {
      if (c.key != 0) script::Press(now + 500, c.key);
      if (!c.ends) g.frames = g.bonus_frame + 2;
    };
    g.Play();
    EXPECT_EQ(g.code, 0);
    const int b = g.bonus_frame;
    ASSERT_GT(b, 0);
    if (c.ends) {
      EXPECT_EQ(static_cast<int>(g.starts.size()) - 1, b) << "no frame after the bonus frame";
      EXPECT_EQ(g.PresentsIn(b), 2) << "the frame is shown before it ends";
      EXPECT_EQ(script::Now(), FrameTime(b) + 1000);
      EXPECT_EQ(P->L, 5);
      continue;
    }
    ASSERT_EQ(static_cast<int>(g.starts.size()) - 1, b + 2);
    ASSERT_EQ((b + 1 - 27) % 26 == 0, false) << "no decay in the first frame of level 5";
    EXPECT_EQ(g.starts[b + 2].MomP - g.starts[b + 1].MomP, c.hit_in_first_frame);
  }
}

}  // namespace
}  // namespace whole
