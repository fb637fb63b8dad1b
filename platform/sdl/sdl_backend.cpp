// The product's backend on SDL2: its messages, the frame timers' threads,
// the clock, sleep and exit (the window is in sdl_window.cpp, the keys in
// sdl_input.cpp). It only adapts: what a message means is decided by the core.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "../backend.h"
#include "../platform.h"
#include "sdl_internal.h"

namespace {

using Clock = std::chrono::steady_clock;

Uint32 tick_event = static_cast<Uint32>(-1);

// One frame timer: a thread that sleeps until start + k x period on the
// steady clock and then posts tick k, so lateness never adds up.
class TickThread {
 public:
  TickThread(int slot, int period_ms) : slot_(slot), period_(period_ms), start_(Clock::now()) {
    thread_ = std::thread([this] { Run(); });
  }
  ~TickThread() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (long long k = 1;; ++k) {
      if (wake_.wait_until(lock, start_ + k * period_, [this] { return stop_; })) return;
      SDL_Event e{};
      e.type = tick_event;
      e.user.code = slot_;
      SDL_PushEvent(&e);
    }
  }

  const int slot_;
  const std::chrono::milliseconds period_;
  const Clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

std::array<std::unique_ptr<TickThread>, 16> tick_threads;

void Handle(const SDL_Event& e) {
  if (e.type == tick_event)
    core::OnTick(e.user.code);
  else
    sdl::Dispatch(e);
}

}  // namespace

namespace sdl {

bool PrepareTicks(std::string& error) {
  tick_event = SDL_RegisterEvents(1);
  if (tick_event != static_cast<Uint32>(-1)) return true;
  error = "SDL has no user event left for the timer";
  return false;
}

}  // namespace sdl

namespace backend {

void HandleMessages(bool wait) {
  SDL_Event e;
  if (wait) {
    if (SDL_WaitEvent(&e) == 0) return;
    Handle(e);
  }
  while (SDL_PollEvent(&e) != 0) Handle(e);
}

bool StartTicks(int slot, int period_ms, std::string& error) {
  if (tick_event == static_cast<Uint32>(-1)) {
    error = "the window is not open";
    return false;
  }
  try {
    tick_threads.at(static_cast<std::size_t>(slot)) = std::make_unique<TickThread>(slot, period_ms);
  } catch (const std::system_error& e) {
    error = std::string("no thread for it: ") + e.what();
    return false;
  }
  return true;
}

std::int64_t Millis() {
  using std::chrono::duration_cast;
  return duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Exit(int code) {
  for (auto& t : tick_threads) t.reset();
  sdl::CloseWindow();
  SDL_Quit();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace backend
