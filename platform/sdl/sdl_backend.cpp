// The product's backend on SDL2: its messages and the frame timers' ticks,
// the clock, sleep and exit (the window is in sdl_window.cpp, the keys in
// sdl_input.cpp). It only adapts: what a message means is decided by the core.
//
// The ticks need no thread of their own: a tick of a timer falls due at
// start + k x period on the steady clock, and the game's thread, while it
// handles its messages, hands every tick due by then to the core. Waiting
// for a message is waiting for an event until the next tick falls due: on
// X11 for the X connection to have something (sdl::WaitOnConnection), else
// for an SDL event.
#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "../backend.h"
#include "../platform.h"
#include "sdl_internal.h"

namespace {

using Clock = std::chrono::steady_clock;

// One frame timer: tick k (k = 1, 2, ...) falls due at start + k x period,
// so lateness in handling them never adds up.
struct Ticker {
  bool running = false;
  Clock::time_point start;
  Clock::duration period{};
  std::int64_t counted = 0;  // ticks handed to the core so far

  Clock::time_point NextDue() const { return start + (counted + 1) * period; }
};

std::array<Ticker, 16> tickers;

// Hands every tick due by now to the core, timer by timer; false when none
// was due.
bool CountDueTicks() {
  const Clock::time_point now = Clock::now();
  bool any = false;
  for (std::size_t slot = 0; slot < tickers.size(); ++slot) {
    Ticker& t = tickers[slot];
    if (!t.running) continue;
    const std::int64_t due = (now - t.start) / t.period;
    for (; t.counted < due; ++t.counted) {
      core::OnTick(static_cast<int>(slot));
      any = true;
    }
  }
  return any;
}

// Blocks until a tick falls due or an event comes, whichever is first. On
// X11, while nothing is pending, it waits on the X connection to the
// nanosecond and leaves the event to the pump after it. Elsewhere it waits
// for an SDL event and hands it to the core; SDL waits in whole
// milliseconds, so that wait is rounded up, and a wake-up before anything is
// due waits again. Returns true when SDL's wait ran out with no event:
// nothing else was pending then.
bool WaitForMessage() {
  SDL_Event e;
  bool ran_out = false;
  for (;;) {
    if (CountDueTicks()) return ran_out;
    Clock::time_point next = Clock::time_point::max();
    for (const Ticker& t : tickers)
      if (t.running) next = std::min(next, t.NextDue());
    if (next == Clock::time_point::max()) {
      if (SDL_WaitEvent(&e) != 0) sdl::Dispatch(e);
      return false;
    }
    if (sdl::NothingPending()) {  // on X11: a wait without pumping SDL's events
      sdl::WaitOnConnection(next - Clock::now());
      continue;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
    if (left <= 0) continue;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<decltype(left)>(left, INT_MAX))) != 0) {
      sdl::Dispatch(e);
      return false;
    }
    ran_out = true;
  }
}

}  // namespace

namespace backend {

void HandleMessages(bool wait) {
  if (wait && WaitForMessage()) return;
  if (!wait && sdl::NothingPending()) {
    CountDueTicks();
    return;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) sdl::Dispatch(e);
  CountDueTicks();
}

bool StartTicks(int slot, int period_ms, std::string& error) {
  // The ticks are waited for together with the window's events.
  if (sdl::Window() == nullptr) {
    error = "the window is not open";
    return false;
  }
  tickers.at(static_cast<std::size_t>(slot)) = Ticker{true, Clock::now(), std::chrono::milliseconds(period_ms), 0};
  return true;
}

std::int64_t Millis() {
  using std::chrono::duration_cast;
  return duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Exit(int code) {
  sdl::CloseWindow();
  SDL_Quit();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace backend
