// The platform operations of platform.h, the same for every backend: what
// they draw, count and wait for is decided here, and only here.
#include <array>
#include <climits>
#include <utility>
#include <random>

#include "../backend.h"
#include "../platform.h"
#include "backbuffer.h"
#include "keyboard.h"
#include "core.h"

struct Timer {
  int slot = 0;
  int period_ms = 0;
  int ticks = 0;  // counted since the previous return of WaitTimer
};

namespace core {
namespace {

constexpr int kMaxTimers = 16;

std::string title;
std::string last_error;
bool window_open = false;
BackBuffer screen;
KeyCounts keys;
std::array<Timer, kMaxTimers> timers;
std::array<bool, kMaxTimers> timer_used{};

// Draws of Rand: the process's generator, unless a test supplies its own.
class Mt19937Source final : public RandomSource {
 public:
  void Seed(int seed) override { engine_.seed(static_cast<std::uint32_t>(seed)); }
  int Draw(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

 private:
  std::mt19937 engine_;
};

Mt19937Source default_source;
RandomSource* random_source = &default_source;

}  // namespace

void OnKeyDown(int place, int key, bool repeat) { keys.Down(place, key, repeat); }
void OnKeyUp(int place) { keys.Up(place); }
void OnFocusLost() { keys.ClearAll(); }
void OnFocusGained(const std::vector<int>& held) {
  keys.ClearAll();
  for (int place : held) keys.Hold(place);
}

void OnTick(int slot) {
  if (slot >= 0 && slot < kMaxTimers && timer_used[slot] && timers[slot].ticks < INT_MAX) ++timers[slot].ticks;
}

void UseRandomSource(RandomSource* source) { random_source = source != nullptr ? source : &default_source; }

const BackBuffer& Screen() { return screen; }

void ResetForNewRun() {
  title.clear();
  last_error.clear();
  window_open = false;
  screen.Clear();
  keys.ClearAll();
  timer_used.fill(false);
  random_source = &default_source;
}

}  // namespace core

using core::screen;

void SetWindowTitle(const std::string& title) { core::title = title; }

bool Graphics(int width, int height, int /*depth*/, int /*hertz*/, int /*flags*/) {
  if (core::window_open) {
    core::last_error = "the window is open already";
    return false;
  }
  if (width != core::kScreenWidth || height != core::kScreenHeight) {
    core::last_error = "only a 730x220 window is supported";
    return false;
  }
  if (!backend::OpenWindow(core::title, width, height, core::last_error)) return false;
  core::window_open = true;
  core::keys.ClearAll();
  return true;
}

const std::string& PlatformError() { return core::last_error; }

void Cls() { screen.Clear(); }
void DrawText(const std::string& t, float x, float y) { screen.Text(t, x, y); }
void DrawRect(float x, float y, float width, float height) { screen.FillRect(x, y, width, height); }
void DrawLine(float x, float y, float x2, float y2, int draw_last_pixel) {
  screen.Line(x, y, x2, y2, draw_last_pixel != 0);
}

void Flip(int /*sync*/) {
  if (core::window_open) backend::Present(screen.Pixels(), core::kScreenWidth, core::kScreenHeight);
}

int KeyHit(int key) {
  backend::HandleMessages(false);
  return core::keys.Take(key);
}

TTimer CreateTimer(float hertz) {
  const double period = 1000.0 / static_cast<double>(hertz);
  if (!(period >= 1.0 && period <= INT_MAX)) {
    core::last_error = "its rate gives no period of 1 ms or more";
    return nullptr;
  }
  for (int slot = 0; slot < core::kMaxTimers; ++slot) {
    if (core::timer_used[slot]) continue;
    Timer& t = core::timers[slot];
    t = Timer{slot, static_cast<int>(period), 0};
    core::timer_used[slot] = true;  // before the first tick can be handed over
    if (!backend::StartTicks(slot, t.period_ms, core::last_error)) {
      core::timer_used[slot] = false;
      return nullptr;
    }
    return &t;
  }
  core::last_error = "all 16 timers are in use";
  return nullptr;
}

int WaitTimer(TTimer timer) {
  if (timer == nullptr) return 0;
  do backend::HandleMessages(true);
  while (timer->ticks == 0);
  const int n = timer->ticks;
  timer->ticks = 0;
  return n;
}

void SeedRnd(int seed) { core::random_source->Seed(seed); }

int Rand(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  return core::random_source->Draw(lo, hi);
}

int ClockMillis() { return static_cast<int>(static_cast<std::uint32_t>(backend::Millis())); }

void PauseMillis(int ms) {
  if (ms >= 0) backend::Sleep(ms);
}

void EndProgram(int code) { backend::Exit(code); }
