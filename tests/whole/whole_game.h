// Whole games on the scripted backend: a game run from a fresh process on,
// its frames numbered, the state each frame starts from, and the pictures
// the player should see, rendered here from the texts the player should read.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backbuffer.h"
#include "fresh_game.h"
#include "game.h"
#include "script.h"

namespace whole {

constexpr int kTickMs = 16;

// The virtual time at which frame k begins while no pause has happened: the
// timer's k-th tick.
constexpr std::int64_t FrameTime(int k) { return std::int64_t{kTickMs} * k; }
// A moment in the wait for frame k, so that frame k reads what comes then.
constexpr std::int64_t DuringWaitFor(int k) { return FrameTime(k) - kTickMs / 2; }

// What a frame starts from: the values that the previous frame's rules left.
struct State {
  int L;
  float MomZ, MaxZ, MomP, MaxP;
  int KeyTip;
  int Bonus;
};

inline State Current() { return {P->L, P->MomZ, P->MaxZ, P->MomP, P->MaxP, KeyTip, Bonus}; }

// Presses key so that it arrives in the wait that is going on now: called at
// the start of a frame, it is read by that frame's KeyHit.
inline void PressNow(int key) { script::Press(script::Now() + 1, key); }

// One game from a fresh process on. Frames are numbered from 1; a frame
// begins with the first wait of WaitTimer after the previous frame's Flip.
class Game {
 public:
  Game() {
    FreshGameGlobals();
    script::Reset();
  }

  ~Game() {
    script::OnWait(nullptr);
    script::OnPresent(nullptr);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Called at the start of frame k, while WaitTimer waits for its tick.
  std::function<void(int frame)> at_frame_start;
  // Called at every Flip with the frame it comes in (the end screen comes in
  // the frame that timed out) and the virtual time.
  std::function<void(int frame, std::int64_t now, const core::BackBuffer& picture)> at_present;

  // Runs the game to its end; returns the exit code.
  int Run() {
    script::OnWait([this] {
      if (in_frame_) return;
      in_frame_ = true;
      ++frames_;
      if (at_frame_start) at_frame_start(frames_);
    });
    script::OnPresent([this](std::int64_t now, const core::BackBuffer& picture) {
      in_frame_ = false;
      if (at_present) at_present(frames_, now, picture);
    });
    return script::RunGame();
  }

  int frames() const { return frames_; }  // frames begun

 private:
  int frames_ = 0;
  bool in_frame_ = false;
};

// Rand's numbers: `bonus` for every Rand(0, 2), the letters in turn for every
// Rand(65, 90), the last one again once they run out.
inline void SupplyBonusAndLetters(int bonus, std::vector<int> letters) {
  auto next = std::make_shared<std::size_t>(0);
  script::SupplyDraws([bonus, letters, next](int lo, int) {
    if (lo == 0) return bonus;
    const int letter = letters[std::min(*next, letters.size() - 1)];
    ++*next;
    return letter;
  });
}

// The frames in which the rules took a step of the damage decay or of the
// game clock, as the frame-start states show them; frames with a level-up
// show neither. starts[k] is the state frame k began with (starts[0] unused),
// hit[k] whether a hit of the shown letter counted in frame k.
struct Steps {
  std::set<int> decays, seconds, level_ups;
};

inline Steps StepsSeen(const std::vector<State>& starts, const std::vector<bool>& hit) {
  Steps s;
  for (std::size_t k = 1; k + 1 < starts.size(); ++k) {
    const State& a = starts[k];
    const State& b = starts[k + 1];
    const int frame = static_cast<int>(k);
    if (b.L != a.L) {
      s.level_ups.insert(frame);
      continue;
    }
    const float hits = hit[k] ? 5.0f : 0.0f;
    if (b.MomP - a.MomP - hits == -1.0f) s.decays.insert(frame);
    if (b.MomZ - a.MomZ == 1.0f) s.seconds.insert(frame);
  }
  return s;
}

// The members of {first + n * every} in [from, to].
inline std::set<int> Every(int first, int every, int from, int to) {
  std::set<int> s;
  for (int k = first; k <= to; k += every)
    if (k >= from) s.insert(k);
  return s;
}

// The members of a that are not in b.
inline std::set<int> Except(std::set<int> a, const std::set<int>& b) {
  for (int k : b) a.erase(k);
  return a;
}

// ---- Pictures -------------------------------------------------------------

// The three status rows that change, each as the player should read it.
struct StatusRows {
  const char* task;   // at (0, 60)
  const char* level;  // at (0, 100)
  const char* house;  // at (260, 130), right of the bar
};

// The status display without the bar: the four fixed rows and the three given.
inline std::unique_ptr<core::BackBuffer> StatusPicture(const StatusRows& rows) {
  auto b = std::make_unique<core::BackBuffer>();
  b->Text("Maerchen: Strohwind (Gebr. Quendler)", 0, 0);
  b->Text("Du bist der Wolf und versuchst die Haeuser der Borstlinge zu zerstoeren, indem du pustest", 0, 30);
  b->Text(rows.task, 0, 60);
  b->Text(rows.level, 0, 100);
  b->Text("Hauszustand:", 0, 130);
  b->Text(rows.house, 260, 130);
  b->Text("[ESC] zum beenden", 0, 200);
  return b;
}

// The bar's box: its outline (columns 150..254, rows 133..141) and one black
// pixel of margin round it.
constexpr int kBarLeft = 149, kBarTop = 132, kBarRight = 255, kBarBottom = 142;

inline bool InBarBox(int x, int y) { return x >= kBarLeft && x <= kBarRight && y >= kBarTop && y <= kBarBottom; }

inline std::string Hex(std::uint32_t v) {
  std::ostringstream o;
  o << "0x" << std::hex << v;
  return o.str();
}

// shown equals expected in rows top..bottom, the bar's box left out when
// skip_bar is set.
inline ::testing::AssertionResult SameRows(const core::BackBuffer& shown, const core::BackBuffer& expected, int top,
                                           int bottom, bool skip_bar = false) {
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < core::kScreenWidth; ++x) {
      if (skip_bar && InBarBox(x, y)) continue;
      if (shown.At(x, y) != expected.At(x, y))
        return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << "): shown "
                                             << Hex(shown.At(x, y)) << ", expected " << Hex(expected.At(x, y));
    }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult SamePicture(const core::BackBuffer& shown, const core::BackBuffer& expected) {
  return SameRows(shown, expected, 0, core::kScreenHeight - 1);
}

// Everything but the bar's box is the status display with those rows.
inline ::testing::AssertionResult ShowsStatus(const core::BackBuffer& shown, const StatusRows& rows) {
  return SameRows(shown, *StatusPicture(rows), 0, core::kScreenHeight - 1, true);
}

// The bar's box pixel by pixel: the outline closed all round, the filled part
// in rows 135..139 over the columns 152..last_filled (none when last_filled
// is below 152), every other pixel of the box black.
inline ::testing::AssertionResult BarShows(const core::BackBuffer& shown, int last_filled) {
  for (int y = kBarTop; y <= kBarBottom; ++y)
    for (int x = kBarLeft; x <= kBarRight; ++x) {
      const bool outline = (y == 133 || y == 141) && x >= 150 && x <= 254;
      const bool sides = (x == 150 || x == 254) && y >= 133 && y <= 141;
      const bool filled = y >= 135 && y <= 139 && x >= 152 && x <= last_filled;
      const std::uint32_t want = outline || sides || filled ? core::kWhite : core::kBlack;
      if (shown.At(x, y) != want)
        return ::testing::AssertionFailure()
               << "bar pixel (" << x << ", " << y << ") is " << Hex(shown.At(x, y)) << ", expected " << Hex(want);
    }
  return ::testing::AssertionSuccess();
}

// ---- Frame-start invariants -------------------------------------------------

inline bool IsWhole(float v) { return std::isfinite(v) && std::floor(v) == v; }

// What is wrong with a frame-start state, or "" when nothing is.
inline std::string BrokenInvariant(const State& s) {
  std::ostringstream o;
  if (s.L < 1) o << " L=" << s.L;
  if (!(s.MomP >= 0.0f && s.MomP <= s.MaxP)) o << " MomP=" << s.MomP << " MaxP=" << s.MaxP;
  if (!(s.MomZ >= 0.0f && s.MomZ < s.MaxZ)) o << " MomZ=" << s.MomZ << " MaxZ=" << s.MaxZ;
  if (s.KeyTip < KEY_A || s.KeyTip > KEY_Z) o << " KeyTip=" << s.KeyTip;
  if (s.Bonus != -1) o << " Bonus=" << s.Bonus;
  for (float v : {s.MomZ, s.MaxZ, s.MomP, s.MaxP})
    if (!IsWhole(v)) o << " not whole: " << v;
  return o.str();
}

}  // namespace whole
