// The platform operations of platform.h, the same for every backend: what
// they draw, count and wait for is decided here, and only here.
#include "core.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../backend.h"
#include "../platform.h"
#include "backbuffer.h"
#include "keyboard.h"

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

// The picture is drawn when it is looked at, not call by call: the drawing
// calls since the last Cls are kept, with their exact arguments, and played
// onto a cleared back buffer by Drawn() (at Flip, or when a test looks).
// The picture is a function of them alone, so when they are those of the
// previous Flip, the back buffer holds that picture already and the window
// shows it: an idle frame draws nothing, and its present sends nothing.
struct DrawCall {
  enum Op : char { kText, kRect, kLine, kLineWithEnd } op;
  float x, y, x2, y2;  // a rectangle's width and height in x2, y2
  std::string text;
  bool operator==(const DrawCall& o) const {
    return op == o.op && x == o.x && y == o.y && x2 == o.x2 && y2 == o.y2 && text == o.text;
  }
};

class DrawCalls {
 public:
  void Clear() { n_ = 0; }
  // Called by the drawing operations: one more call. The list's entries are
  // reused, so a frame like the previous one allocates nothing.
  DrawCall& Add() {
    if (n_ == calls_.size()) calls_.emplace_back();
    return calls_[n_++];
  }
  bool operator==(const DrawCalls& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }
  DrawCalls& operator=(const DrawCalls& o) {
    n_ = 0;
    for (auto c = o.begin(); c != o.end(); ++c) Add() = *c;
    return *this;
  }
  std::vector<DrawCall>::const_iterator begin() const { return calls_.begin(); }
  std::vector<DrawCall>::const_iterator end() const { return calls_.begin() + static_cast<std::ptrdiff_t>(n_); }

 private:
  std::vector<DrawCall> calls_;
  std::size_t n_ = 0;
};

DrawCalls calls;      // since the last Cls
DrawCalls in_screen;  // what the back buffer holds: a clear picture and these
DrawCalls presented;  // what the last Flip showed
bool presented_valid = false;

// The back buffer with the calls since the last Cls drawn, on a cleared one.
const BackBuffer& Drawn() {
  if (calls == in_screen) return screen;
  screen.Clear();
  for (const DrawCall& c : calls) {
    switch (c.op) {
      case DrawCall::kText:
        screen.Text(c.text, c.x, c.y);
        break;
      case DrawCall::kRect:
        screen.FillRect(c.x, c.y, c.x2, c.y2);
        break;
      case DrawCall::kLine:
        screen.Line(c.x, c.y, c.x2, c.y2, false);
        break;
      case DrawCall::kLineWithEnd:
        screen.Line(c.x, c.y, c.x2, c.y2, true);
        break;
    }
  }
  in_screen = calls;
  return screen;
}

void Add(DrawCall::Op op, float x, float y, float x2, float y2, const std::string* text = nullptr) {
  DrawCall& c = calls.Add();
  c.op = op;
  c.x = x, c.y = y, c.x2 = x2, c.y2 = y2;
  if (text != nullptr)
    c.text = *text;
  else
    c.text.clear();
}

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

const BackBuffer& Screen() { return Drawn(); }

void ResetForNewRun() {
  title.clear();
  last_error.clear();
  window_open = false;
  calls.Clear();
  screen.Clear();
  in_screen.Clear();
  presented_valid = false;
  keys.ClearAll();
  timer_used.fill(false);
  random_source = &default_source;
}

}  // namespace core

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

using core::DrawCall;

void Cls() { core::calls.Clear(); }
void DrawText(const std::string& t, float x, float y) { core::Add(DrawCall::kText, x, y, 0, 0, &t); }
void DrawRect(float x, float y, float width, float height) { core::Add(DrawCall::kRect, x, y, width, height); }
void DrawLine(float x, float y, float x2, float y2, int draw_last_pixel) {
  core::Add(draw_last_pixel != 0 ? DrawCall::kLineWithEnd : DrawCall::kLine, x, y, x2, y2);
}

void Flip(int /*sync*/) {
  if (!core::window_open) return;
  const bool unchanged = core::presented_valid && core::calls == core::presented;
  backend::Present(core::Drawn().Pixels(), core::kScreenWidth, core::kScreenHeight, unchanged);
  if (!unchanged) core::presented = core::calls;
  core::presented_valid = true;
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
