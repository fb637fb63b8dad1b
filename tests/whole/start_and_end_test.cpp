// A whole game from start-up to its end: the first level, the ways out, the
// pace of the frames and the frame-counted game time.
#include <optional>

#include "whole_game.h"

namespace whole {
namespace {

// Escape is pressed at the start of frame 1, so the game runs that single frame. Its starting
// state, the window title and the window's state are captured there.
TEST(StartUp, OpensTheFirstLevelUnderTheGamesTitle) {
  Game game;
  std::optional<State> first;
  std::string title;
  bool window_open = false;
  game.at_frame_start = [&](int k) {
    if (k != 1) return;
    first = Current();
    title = script::WindowTitle();
    window_open = script::WindowOpen();
    PressNow(KEY_ESCAPE);
  };
  EXPECT_EQ(game.Run(), 0);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->L, 1);
  EXPECT_EQ(first->MaxP, 100.0f);
  EXPECT_EQ(first->MaxZ, 50.0f);
  EXPECT_EQ(first->MomP, 0.0f);
  EXPECT_EQ(first->MomZ, 0.0f);
  EXPECT_EQ(first->KeyTip, KEY_A);
  EXPECT_EQ(first->Bonus, -1);
  EXPECT_EQ(title, "Tandelcup #001 - Nebelfrist... [Projekt von Jorvald Kessmar]");
  EXPECT_TRUE(window_open);
  // This is checked after `Run` returns, against the open window seen during frame 1.
  EXPECT_FALSE(script::WindowOpen()) << "the window is closed as the process ends";
}

// Each case makes one start-up step fail with its own message. The game must return 1 with no
// frames and no presents. It must also write one stderr line, holding both its own reason and the
// platform's message. The newline check requires exactly one newline, at the end.
TEST(StartUp, WithoutWindowOrTimerTheGameSaysWhyAndShowsNothing) {
  struct Case {
    const char* what;
    void (*fail)(const std::string&);
    const char* said;
  };
  for (const Case& c : {Case{"window", script::FailWindow, "cannot open the window"},
                        Case{"timer", script::FailTimers, "cannot start the frame timer"}}) {
    SCOPED_TRACE(c.what);
    Game game;
    c.fail("no luck today");
    ::testing::internal::CaptureStderr();
    const int code = game.Run();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(script::Presents(), 0);
    EXPECT_EQ(game.frames(), 0);
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_NE(err.find("no luck today"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  }
}

// The presents of a game: their times, and whether each showed the status
// display (its first row) rather than the end screen.
struct Shown {
  std::vector<std::int64_t> times;
  int status_pictures = 0;
};

// The callback stored in `game` shares ownership of `shown` and the title row, so both outlive
// this frame while the game calls it. The result is copied out after `Run`. A present counts as a
// status picture when its rows 0 to 15 match the title row.
Shown Watch(Game& game) {
  auto shown = std::make_shared<Shown>();
  auto title_row = std::make_shared<core::BackBuffer>();
  title_row->Text("Maerchen: Strohwind (Gebr. Quendler)", 0, 0);
  game.at_present = [shown, title_row](int, std::int64_t now, const core::BackBuffer& picture) {
    shown->times.push_back(now);
    if (SameRows(picture, *title_row, 0, 15)) ++shown->status_pictures;
  };
  EXPECT_EQ(game.Run(), 0);
  return *shown;
}

TEST(Exit, EscapeEndsTheGameRightAfterTheFrameThatReadsIt) {
  // An Escape is read by the first frame whose tick comes at or after it; a
  // message and a tick at the same time arrive message first.
  struct Case {
    std::int64_t at;
    int frames;
  };
  // Ticks come every 16 ms, and frame k is shown at its tick. A message at the same moment as a
  // tick is read first, so an Escape at 16 still ends frame 1 while one at 17 waits for frame 2.
  // An Escape at 100 ms falls before the 7th tick (112), so 7 frames run.
  for (const Case& c : {Case{0, 1}, Case{15, 1}, Case{16, 1}, Case{17, 2}, Case{32, 2}, Case{33, 3}, Case{100, 7}}) {
    SCOPED_TRACE("Escape at " + std::to_string(c.at) + " ms");
    Game game;
    script::Press(c.at, KEY_ESCAPE);
    const Shown shown = Watch(game);
    EXPECT_EQ(game.frames(), c.frames);
    ASSERT_EQ(shown.times.size(), static_cast<std::size_t>(c.frames));
    EXPECT_EQ(shown.status_pictures, c.frames) << "no end screen";
    EXPECT_EQ(shown.times.back(), FrameTime(c.frames));
    // The clock stops at the last frame's tick: leaving by Escape adds no wait.
    EXPECT_EQ(script::Now(), FrameTime(c.frames)) << "no hold after Escape";
  }
}

// Each frame starts at the previous tick and is presented at its own tick, so frame k waits from
// FrameTime(k-1) to FrameTime(k).
TEST(Pacing, OneFramePerSixteenMillisecondTick) {
  Game game;
  std::vector<std::int64_t> starts;
  game.at_frame_start = [&](int k) {
    starts.push_back(script::Now());
    if (k == 300) PressNow(KEY_ESCAPE);
  };
  const Shown shown = Watch(game);
  ASSERT_EQ(shown.times.size(), 300u);
  for (int k = 1; k <= 300; ++k) {
    ASSERT_EQ(shown.times[k - 1], FrameTime(k)) << "frame " << k << " shown";
    ASSERT_EQ(starts[k - 1], FrameTime(k - 1)) << "frame " << k << " waits from the previous tick";
  }
}

TEST(GameTime, DecayEvery26FramesAndASecondEvery61WhateverTheLevelUps) {
  struct Case {
    const char* name;
    bool (*hit)(int frame);
    std::set<int> level_ups;
  };
  // The second case leaves frame 22 unhit, one frame after the first fall. Both cases expect the
  // same decay and second frames, so level-ups must not shift either count.
  const Case cases[] = {
      {"two hits, then none", [](int k) { return k <= 2; }, {}},
      // The house falls in frames 21, 63 and 124, between the steps.
      {"a hit in every frame but the 22nd", [](int k) { return k != 22; }, {21, 63, 124}},
  };
  constexpr int kFrames = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    SupplyBonusAndLetters(0, {KEY_A});
    // Slot 0 is padding, so `starts[k]` and `hit[k]` belong to frame k.
    std::vector<State> starts(1);
    std::vector<bool> hit(1);
    game.at_frame_start = [&](int k) {
      starts.push_back(Current());
      hit.push_back(c.hit(k));
      if (c.hit(k)) PressNow(KeyTip);
      if (k == kFrames) PressNow(KEY_ESCAPE);
    };
    EXPECT_EQ(game.Run(), 0);
    ASSERT_EQ(game.frames(), kFrames);
    const Steps steps = StepsSeen(starts, hit);
    EXPECT_EQ(steps.level_ups, c.level_ups);
    EXPECT_EQ(steps.decays, Every(27, 26, 1, kFrames - 1));
    EXPECT_EQ(steps.seconds, Every(62, 61, 1, kFrames - 1));
  }
}

// The end screen as the player reads it: two rows on black.
core::BackBuffer EndScreen(const char* level_row) {
  core::BackBuffer b;
  b.Text("Zeit abgelaufen!", 0, 0);
  b.Text(level_row, 0, 80);
  return b;
}

// Level 1 allows 50 s at 61 frames per second of game time, and 50 x 61 = 3050. So frame 3051
// begins with 49 s counted and ends the game.
TEST(TimeOut, UntouchedFirstLevelEndsInFrame3051WithTheEndScreen) {
  // An Escape that arrives for the frame that times out, or while the end
  // screen is held, changes nothing.
  struct Case {
    const char* name;
    std::optional<std::int64_t> escape;
  };
  const Case cases[] = {
      {"no key", std::nullopt},
      {"Escape for the last frame", DuringWaitFor(3051)},
      {"Escape on the end screen", FrameTime(3051) + 500},
  };
  const core::BackBuffer expected = EndScreen("Level: 1");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    if (c.escape) script::Press(*c.escape, KEY_ESCAPE);
    std::vector<std::int64_t> times;
    std::unique_ptr<core::BackBuffer> end_screen;
    int shown_in_last_frame = 0;
    game.at_present = [&](int k, std::int64_t now, const core::BackBuffer& picture) {
      times.push_back(now);
      // Only the first present in frame 3051 is kept, and the counter confirms it is the only one.
      if (k == 3051 && ++shown_in_last_frame == 1) end_screen = std::make_unique<core::BackBuffer>(picture);
    };
    std::optional<State> last_start;
    game.at_frame_start = [&](int k) {
      if (k == 3051) last_start = Current();
    };
    EXPECT_EQ(game.Run(), 0);
    EXPECT_EQ(game.frames(), 3051);
    EXPECT_EQ(go, 1);
    ASSERT_TRUE(last_start.has_value());
    EXPECT_EQ(last_start->MomZ, 49.0f) << "frame 3051 begins with the last second";
    // The expected count is 3050 status frames plus the end screen, which takes the place of frame
    // 3051's picture.
    ASSERT_EQ(times.size(), 3051u) << "3050 frames and the end screen";
    EXPECT_EQ(times[3049], FrameTime(3050));
    EXPECT_EQ(times[3050], FrameTime(3051)) << "the end screen comes in place of frame 3051";
    EXPECT_EQ(shown_in_last_frame, 1);
    ASSERT_NE(end_screen, nullptr);
    EXPECT_TRUE(SamePicture(*end_screen, expected));
    EXPECT_EQ(script::Now(), FrameTime(3051) + 1000) << "the end screen is held 1000 ms";
  }
}

TEST(TimeOut, AtLevel7TheEndScreenShowsTheLevelReached) {
  // A hit in every frame up to level 7, then none until its time runs out.
  Game game;
  // Bonus 1 is drawn, and every level asks for A. The wolf hits until level 7 starts, then waits
  // for its time to run out.
  SupplyBonusAndLetters(1, {KEY_A});
  int last_frame = 0;
  game.at_frame_start = [&](int k) {
    last_frame = k;
    if (P->L < 7) PressNow(KeyTip);
  };
  std::vector<std::int64_t> times;
  std::unique_ptr<core::BackBuffer> last_picture;
  game.at_present = [&](int, std::int64_t now, const core::BackBuffer& picture) {
    times.push_back(now);
    last_picture = std::make_unique<core::BackBuffer>(picture);
  };
  EXPECT_EQ(game.Run(), 0);
  EXPECT_EQ(go, 1);
  EXPECT_EQ(P->L, 7);
  ASSERT_NE(last_picture, nullptr);
  EXPECT_TRUE(SamePicture(*last_picture, EndScreen("Level: 7")));
  ASSERT_GE(times.size(), 2u);
  // The last frame's own Flip is replaced by the end screen. The one extra present is the bonus
  // message shown on entering level 5.
  EXPECT_EQ(times.size(), static_cast<std::size_t>(last_frame) + 1) << "one Flip per frame and the bonus message";
  EXPECT_EQ(script::Now(), times.back() + 1000) << "the end screen is held 1000 ms";
}

}  // namespace
}  // namespace whole
