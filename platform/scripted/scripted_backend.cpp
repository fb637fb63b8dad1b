/*
 * Implements the backend on a virtual clock kept in one global World: scheduled messages wait in a
 * time-ordered multimap, running tickers hold their next due time, and DeliverDue hands the core
 * everything due by now. Time moves only when a waiting HandleMessages finds nothing due and jumps
 * to the next message or tick, and in Sleep. Rand's numbers come from the test through
 * SuppliedDraws, which records each call. Reset wipes the World, so it comes before any
 * scheduling.
 */
#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

#include "../backend.h"
#include "../core/backbuffer.h"
#include "../core/core.h"
#include "../platform.h"
#include "script.h"

namespace script {
namespace {

enum class Kind { kDown, kRepeat, kUp, kFocusLost, kFocusGained, kClose };

struct Message {
  Kind kind;
  int key;                // the key code, which is also the key's place
  std::vector<int> held;  // for kFocusGained
};

constexpr int kSlots = 16;
// Marks no due time (an idle ticker, an empty schedule); a wait whose next time is this throws.
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

struct Ticker {
  bool running = false;
  std::int64_t next = kNever;
  int period = 0;
};

class SuppliedDraws final : public core::RandomSource {
 public:
  void Seed(int) override {}
  int Draw(int lo, int hi) override {
    if (!draws) throw std::logic_error("Rand was called, but the test supplied no draws");
    const int r = draws(lo, hi);
    // Recorded after the draw, so RandCalls lists lo, hi and the returned value in call order.
    calls.push_back({lo, hi, r});
    return r;
  }
  std::function<int(int, int)> draws;
  std::vector<RandCall> calls;
};

struct World {
  std::int64_t now = 0;
  std::multimap<std::int64_t, Message> messages;  // equal keys keep their order
  std::array<Ticker, kSlots> tickers;
  std::string window_error, timer_error, title;
  bool window_open = false;
  int presents = 0;
  bool last_present_unchanged = false;
  std::function<void(std::int64_t, const core::BackBuffer&)> on_present;
  std::function<void()> on_wait;
};

World world;
SuppliedDraws supplied;

void Schedule(std::int64_t at, Kind kind, int key = 0, std::vector<int> held = {}) {
  world.messages.emplace(at, Message{kind, key, std::move(held)});
}

// The earliest message of any kind, scheduled or a tick.
std::int64_t NextMessageTime() {
  std::int64_t t = world.messages.empty() ? kNever : world.messages.begin()->first;
  for (const Ticker& k : world.tickers)
    if (k.running) t = std::min(t, k.next);
  return t;
}

// Hands every message due by now to the core, earliest first; a scheduled
// message before a tick of the same time. Returns how many.
int DeliverDue() {
  int n = 0;
  for (;;) {
    auto m = world.messages.begin();
    int slot = -1;
    std::int64_t t = m != world.messages.end() ? m->first : kNever;
    for (int s = 0; s < kSlots; ++s)
      if (world.tickers[s].running && world.tickers[s].next < t) t = world.tickers[s].next, slot = s;
    // An empty world gives kNever here, which also ends the loop.
    if (t > world.now) return n;
    ++n;
    if (slot >= 0) {
      // Advancing from the old due time, not from now, keeps ticks drift-free: period 16 started
      // at 0 ticks at 16, 32, 48, and a jump of now to 40 delivers 16 and 32 in this one call.
      world.tickers[slot].next += world.tickers[slot].period;
      core::OnTick(slot);
      continue;
    }
    // Copied because erase invalidates m, and msg.held is still needed.
    const Message msg = m->second;
    world.messages.erase(m);
    switch (msg.kind) {
      case Kind::kDown: core::OnKeyDown(msg.key, msg.key, false); break;
      case Kind::kRepeat: core::OnKeyDown(msg.key, msg.key, true); break;
      case Kind::kUp: core::OnKeyUp(msg.key); break;
      case Kind::kFocusLost: core::OnFocusLost(); break;
      case Kind::kFocusGained: core::OnFocusGained(msg.held); break;
      case Kind::kClose: break;  // the window stays and the game goes on
    }
  }
}

}  // namespace

void Reset() {
  // The core is reset before the World and the supplied source installed last, so the core starts
  // fresh and Rand goes to the test's draws.
  core::ResetForNewRun();
  world = World{};
  supplied.draws = nullptr;
  supplied.calls.clear();
  core::UseRandomSource(&supplied);
}

void KeyDown(std::int64_t at, int key) { Schedule(at, Kind::kDown, key); }
void KeyRepeat(std::int64_t at, int key) { Schedule(at, Kind::kRepeat, key); }
void KeyUp(std::int64_t at, int key) { Schedule(at, Kind::kUp, key); }
// Down is scheduled first and equal times keep scheduling order, so the core sees the down, then
// the up, in one delivery.
void Press(std::int64_t at, int key) {
  KeyDown(at, key);
  KeyUp(at, key);
}
void FocusLost(std::int64_t at) { Schedule(at, Kind::kFocusLost); }
void FocusGained(std::int64_t at) { Schedule(at, Kind::kFocusGained); }
void FocusGained(std::int64_t at, const std::vector<int>& held) { Schedule(at, Kind::kFocusGained, 0, held); }
void CloseRequest(std::int64_t at) { Schedule(at, Kind::kClose); }

void FailWindow(const std::string& reason) { world.window_error = reason; }
void FailTimers(const std::string& reason) { world.timer_error = reason; }

void SupplyDraws(std::function<int(int, int)> f) { supplied.draws = std::move(f); }
const std::vector<RandCall>& RandCalls() { return supplied.calls; }

void OnPresent(std::function<void(std::int64_t, const core::BackBuffer&)> hook) { world.on_present = std::move(hook); }
void OnWait(std::function<void()> hook) { world.on_wait = std::move(hook); }

std::int64_t Now() { return world.now; }
int Presents() { return world.presents; }
bool LastPresentUnchanged() { return world.last_present_unchanged; }
bool WindowOpen() { return world.window_open; }
const std::string& WindowTitle() { return world.title; }

}  // namespace script

namespace backend {

using script::world;

bool OpenWindow(const std::string& title, int, int, std::string& error) {
  if (!world.window_error.empty()) {
    error = world.window_error;
    return false;
  }
  world.title = title;
  world.window_open = true;
  return true;
}

void HandleMessages(bool wait) {
  if (!wait) {
    script::DeliverDue();
    return;
  }
  // The hook runs before delivery, so messages it schedules for now are found by this very wait;
  // anything due ends the wait without moving time.
  if (world.on_wait) world.on_wait();
  if (script::DeliverDue() > 0) return;
  const std::int64_t next = script::NextMessageTime();
  if (next == script::kNever) throw std::logic_error("WaitTimer would wait for ever: no timer and nothing scheduled");
  // Time jumps straight to the next message or tick; nothing sleeps.
  world.now = next;
  script::DeliverDue();
}

// The pixels passed are ignored; the hook gets the core's back buffer through Screen.
void Present(const std::uint32_t*, int, int, bool unchanged) {
  ++world.presents;
  world.last_present_unchanged = unchanged;
  if (world.on_present) world.on_present(world.now, core::Screen());
}

bool StartTicks(int slot, int period_ms, std::string& error) {
  if (!world.timer_error.empty()) {
    error = world.timer_error;
    return false;
  }
  // The first tick falls due one period after now.
  world.tickers[slot] = script::Ticker{true, world.now + period_ms, period_ms};
  return true;
}

std::int64_t Millis() { return world.now; }

void Sleep(int ms) { world.now += ms; }

void Exit(int code) {
  world.window_open = false;
  for (auto& t : world.tickers) t.running = false;
  // RunGame catches this and returns code; window and tickers are shut first so later queries see
  // them closed.
  throw script::Ended{code};
}

}  // namespace backend
