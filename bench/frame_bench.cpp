// One frame's work on the back buffer, as the frame loop does it between
// WaitTimer and Flip: Cls, the status display and the frame rules. Run on the
// scripted backend, so KeyHit's handling of messages costs what an empty
// message queue costs and nothing waits or presents. Then the parts alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

void BM_Frame(benchmark::State& state) {
  StartGame();
  for (auto _ : state) {
    Cls();
    StatusDisplay();
    RulesOfOneFrame();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Frame)->Repetitions(5)->ReportAggregatesOnly(true);

// Cls refills only what was drawn since the previous Cls: here the status
// display of level 1, as in every frame (less BM_StatusDisplay, the clear).
void BM_StatusDisplayThenCls(benchmark::State& state) {
  StartGame();
  for (auto _ : state) {
    StatusDisplay();
    Cls();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StatusDisplayThenCls)->Repetitions(5)->ReportAggregatesOnly(true);

// The clear at its dearest: after a rectangle over the whole picture.
void BM_WholePictureThenCls(benchmark::State& state) {
  StartGame();
  for (auto _ : state) {
    DrawRect(0, 0, 730, 220);
    Cls();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WholePictureThenCls)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StatusDisplay(benchmark::State& state) {
  StartGame();
  for (auto _ : state) {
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

// The longest line of the status display, 89 characters.
void BM_DrawTextLongestLine(benchmark::State& state) {
  StartGame();
  const std::string line =
      "Du bist der Wolf und versuchst die Haeuser der Borstlinge zu zerstoeren, indem du pustest";
  for (auto _ : state) {
    DrawText(line, 0, 30);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_DrawTextLongestLine)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
