// What one Flip costs on the game's backend: the 730x220 back buffer put
// into the SDL window surface and shown, in a real window opened by the
// backend itself (it needs a display: run under xvfb-run -a).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "backbuffer.h"
#include "backend.h"
#include "fresh_game.h"
#include "game.h"
#include "platform.h"
#include "core.h"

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

// The whole present, waiting for the X server included (hence real time).
void BM_Present(benchmark::State& state) {
  std::string error;
  if (!WindowOpen(error)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  const std::uint32_t* pixels = GameFrame();
  for (auto _ : state) backend::Present(pixels, core::kScreenWidth, core::kScreenHeight);
}
BENCHMARK(BM_Present)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
