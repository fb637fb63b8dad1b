// Long, seeded runs of random play: the frame-start invariants hold in every
// frame. No game outlasts its time for long (from level 51 on a level grants
// no time, and each level takes at least 20 x L frames), so a run is a series
// of games, each from a fresh process on, played until its time runs out; the
// last one is ended by Escape once the run has its frames.
#include <iostream>
#include <random>

#include "whole_game.h"

namespace whole {
namespace {

struct Play {
  std::uint32_t seed;
  long frames;           // frames in all, over every game
  double other_letters;  // chance per frame of a press of a random letter
  double held_keys;      // chance per frame of a letter held with repeats
  double focus_changes;  // chance per frame of a switch away and back
};

struct Outcome {
  long frames = 0;
  int games = 0, time_outs = 0, bonus_levels = 0, highest_level = 0;
  std::string first_fault;  // the first broken invariant or misshown game
};

Outcome PlayRandomly(const Play& play) {
  std::mt19937 rng(play.seed);
  auto chance = [&rng](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto between = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // How often the shown letter is hit, in phases of some hundred frames: from
  // an idle wolf, whose house ebbs to undamaged, to a tireless one.
  const double kHitRates[] = {0.0, 0.05, 0.3, 0.7, 0.9, 0.97, 1.0, 1.0};
  auto some_rate = [&] { return kHitRates[between(0, 7)]; };

  Outcome out;
  auto fault = [&out](int frame, const std::string& what) {
    if (out.first_fault.empty())
      out.first_fault = "game " + std::to_string(out.games) + ", frame " + std::to_string(frame) + ":" + what;
  };

  while (out.frames < play.frames) {
    ++out.games;
    Game game;
    script::SupplyDraws([&between](int lo, int hi) { return between(lo, hi); });
    double hit_rate = some_rate();
    bool escaped = false;
    int level = 1;
    game.at_frame_start = [&](int k) {
      const State s = Current();
      const std::string broken = BrokenInvariant(s);
      if (!broken.empty()) fault(k, broken);
      if (s.L != level && s.L != level + 1)
        fault(k, " the level went from " + std::to_string(level) + " to " + std::to_string(s.L));
      level = s.L;
      if (out.frames + k >= play.frames) {
        PressNow(KEY_ESCAPE);
        escaped = true;
        return;
      }
      const std::int64_t now = script::Now();
      if (chance(1.0 / 300)) hit_rate = some_rate();
      if (chance(hit_rate)) {
        for (int n = chance(0.1) ? between(2, 4) : 1; n > 0; --n) script::Press(now + between(1, 7), s.KeyTip);
      }
      if (chance(play.other_letters)) script::Press(now + between(1, 20), between(KEY_A, KEY_Z));
      if (chance(play.held_keys)) {
        const int key = between(KEY_A, KEY_Z);
        const std::int64_t down = now + between(1, 7);
        const int repeats = between(1, 30);
        script::KeyDown(down, key);
        for (int r = 1; r <= repeats; ++r) script::KeyRepeat(down + 3 * r, key);
        script::KeyUp(down + 3 * repeats + between(0, 5), key);
      }
      if (chance(play.focus_changes)) {
        const std::int64_t away = now + between(1, 40);
        script::FocusLost(away);
        script::FocusGained(away + between(0, 400));
      }
    };
    const int code = game.Run();
    out.frames += game.frames();
    out.highest_level = std::max(out.highest_level, P->L);
    out.bonus_levels += P->L / 5;
    if (!escaped) ++out.time_outs;
    const int frames = game.frames();
    if (code != 0) fault(frames, " exit code " + std::to_string(code));
    if (go != (escaped ? 0 : 1)) fault(frames, escaped ? " go set on Escape" : " ended without Escape or time-out");
    // One Flip a frame, one more for each bonus message; on a time-out the
    // last frame's Flip is missing and the end screen takes its place.
    if (script::Presents() != frames + P->L / 5)
      fault(frames, " " + std::to_string(script::Presents()) + " Flips in " + std::to_string(frames) +
                        " frames, level " + std::to_string(P->L));
  }
  return out;
}

void Report(const Outcome& out) {
  std::cout << "[          ] " << out.frames << " frames in " << out.games << " games (" << out.time_outs
            << " timed out), " << out.bonus_levels << " bonus levels, up to level " << out.highest_level << "\n";
}

// Plays, reports and checks a run: no fault, all its frames, and at least
// that many bonus levels and that high a level reached.
void ExpectSound(const Play& play, int least_bonus_levels, int least_highest_level) {
  const Outcome out = PlayRandomly(play);
  Report(out);
  EXPECT_EQ(out.first_fault, "");
  EXPECT_EQ(out.frames, play.frames);
  EXPECT_GE(out.bonus_levels, least_bonus_levels);
  EXPECT_GE(out.highest_level, least_highest_level);
}

TEST(LongRun, InvariantsHoldInEveryFrameOfRandomPlay) { ExpectSound({20240611u, 100000, 0.2, 0.0, 0.0}, 1, 5); }

// A test of its own, apart from the one above: ctest runs it under the
// "realtime" lock (tests/CMakeLists.txt), and the sanitizer stage leaves it out.
TEST(LongRun, SoakOfAMillionFramesWithEveryLetterAndFocusChanges) {
  ExpectSound({77031u, 1000000, 0.5, 0.02, 0.003}, 51, 31);
}

}  // namespace
}  // namespace whole
