// One frame's work, as the frame loop does it between WaitTimer and Flip:
// Cls, the status display and the frame rules, and the picture that Flip
// shows, idle and drawn anew. Run on the scripted backend, so KeyHit's
// handling of messages costs what an empty message queue costs and nothing
// waits or presents. Then the parts alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "backbuffer.h"
#include "core.h"
#include "fresh_game.h"
#include "game.h"
#include "platform.h"
#include "script.h"

namespace {

// The game as start-up leaves it, on level 1, with no key pressed.
void StartGame() {
  script::Reset();
  FreshGameGlobals();
  // Idle frames never level up; should one do so, Rand has an answer.
  script::SupplyDraws([](int lo, int) { return lo; });
  StartUpRecord();
}

// The frame rules, with the level played again whenever its time runs out,
// so that millions of frames keep to the values of a real level.
void RulesOfOneFrame() {
  if (!FrameRules()) {
    P->MomZ = 0.0f;
    go = 0;
  }
}

// One idle frame: its calls are those of the previous frame, so the picture
// is not drawn again (Screen() looks at it, as Flip does).
void BM_Frame(benchmark::State& state) {
  StartGame();
  for (auto _ : state) {
    Cls();
    StatusDisplay();
    RulesOfOneFrame();
    benchmark::DoNotOptimize(&core::Screen());
  }
}
BENCHMARK(BM_Frame)->Repetitions(5)->ReportAggregatesOnly(true);

// One frame whose picture differs from the previous one (the clock goes
// back and forth): the back buffer is cleared and every call drawn anew.
void BM_FrameDrawnAnew(benchmark::State& state) {
  StartGame();
  for (auto _ : state) {
    P->MomZ = P->MomZ == 0.0f ? 1.0f : 0.0f;
    Cls();
    StatusDisplay();
    RulesOfOneFrame();
    benchmark::DoNotOptimize(&core::Screen());
  }
}
BENCHMARK(BM_FrameDrawnAnew)->Repetitions(5)->ReportAggregatesOnly(true);

// The status display's calls, kept for drawing: its texts built, nothing drawn.
void BM_StatusDisplay(benchmark::State& state) {
  StartGame();
  for (auto _ : state) {
    Cls();
    StatusDisplay();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StatusDisplay)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameRules(benchmark::State& state) {
  StartGame();
  for (auto _ : state) {
    RulesOfOneFrame();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameRules)->Repetitions(5)->ReportAggregatesOnly(true);

// The clear at its dearest: after a rectangle over the whole picture.
void BM_ClearWholePicture(benchmark::State& state) {
  core::BackBuffer b;
  for (auto _ : state) {
    b.FillRect(0, 0, 730, 220);
    b.Clear();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearWholePicture)->Repetitions(5)->ReportAggregatesOnly(true);

// The longest line of the status display, 89 characters, into a back buffer.
void BM_TextLongestLine(benchmark::State& state) {
  core::BackBuffer b;
  const std::string line = "Du bist der Wolf und versuchst die Haeuser der Borstlinge zu zerstoeren, indem du pustest";
  for (auto _ : state) {
    b.Text(line, 0, 30);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_TextLongestLine)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
