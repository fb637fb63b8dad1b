// What one Flip costs on the game's backend: the 730x220 back buffer put
// into the SDL window surface and shown, in a real window opened by the
// backend itself (it needs a display: run under xvfb-run -a), when all of it
// changed, one glyph, or nothing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "backbuffer.h"
#include "backend.h"
#include "core.h"
#include "fresh_game.h"
#include "game.h"
#include "platform.h"

namespace {

// Opens the window once for the whole run; the process's exit closes it.
bool WindowOpen(std::string& error) {
  static std::string open_error;
  static const bool open = backend::OpenWindow("strohwind_bench", core::kScreenWidth, core::kScreenHeight, open_error);
  error = open_error;
  return open;
}

// A frame as the game shows it: the status display of level 1.
const std::uint32_t* GameFrame() {
  FreshGameGlobals();
  StartUpRecord();
  Cls();
  StatusDisplay();
  return core::Screen().Pixels();
}

// Two frames to present by turns: the game's frame, and the same with
// changed pixels in each rectangle of changed (x, y, w, h).
struct Frames {
  std::vector<std::uint32_t> a, b;
};
Frames FramesDiffering(std::initializer_list<SDL_Rect> changed) {
  const std::uint32_t* pixels = GameFrame();
  Frames f{{pixels, pixels + core::kScreenWidth * core::kScreenHeight}, {}};
  f.b = f.a;
  for (const SDL_Rect& r : changed)
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) f.b[y * core::kScreenWidth + x] ^= 0x00FFFFFFu;
  return f;
}

// The whole present, waiting for the X server included (hence real time),
// frames a and b by turns; unchanged as the core would say it.
void PresentByTurns(benchmark::State& state, const Frames& f, bool unchanged = false) {
  std::string error;
  if (!WindowOpen(error)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  bool odd = false;
  for (auto _ : state) {
    backend::Present((odd ? f.b : f.a).data(), core::kScreenWidth, core::kScreenHeight, unchanged);
    odd = !odd;
  }
}

// Every row changed: the whole frame is sent each time.
void BM_Present(benchmark::State& state) {
  PresentByTurns(state, FramesDiffering({{0, 0, core::kScreenWidth, core::kScreenHeight}}));
}
BENCHMARK(BM_Present)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// One glyph changed, as when the clock steps: one 8x16 rectangle is sent.
void BM_PresentOneGlyph(benchmark::State& state) { PresentByTurns(state, FramesDiffering({{128, 100, 8, 16}})); }
BENCHMARK(BM_PresentOneGlyph)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// Nothing changed, but the core drew other calls: every row is compared,
// nothing is sent.
void BM_PresentUnchanged(benchmark::State& state) { PresentByTurns(state, FramesDiffering({})); }
BENCHMARK(BM_PresentUnchanged)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The same drawing calls as the previous frame, as in most frames of an
// idle game: the core says so, and nothing is compared or sent.
void BM_PresentSameCalls(benchmark::State& state) { PresentByTurns(state, FramesDiffering({}), true); }
BENCHMARK(BM_PresentSameCalls)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
