// The product's backend on SDL2: the window, its messages, the present into
// the window surface, the frame timers' threads, the clock, sleep and exit.
// It only adapts: what a message means is decided by the core.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "../backend.h"
#include "../platform.h"

namespace {

using Clock = std::chrono::steady_clock;

SDL_Window* window = nullptr;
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

// The platform's key code of an SDL key, by the layout's meaning of the key;
// 0 for keys the platform does not pass on.
int KeyCode(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return KEY_A + static_cast<int>(sym - SDLK_a);
  if (sym == SDLK_ESCAPE) return KEY_ESCAPE;
  return 0;
}

void Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int key = KeyCode(e.key.keysym.sym);
      if (key == 0) break;
      if (e.type == SDL_KEYDOWN)
        core::OnKeyDown(key, e.key.repeat != 0);
      else
        core::OnKeyUp(key);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        core::OnFocusChange();
      break;  // a close request leaves the window open and the game running
    default:
      if (e.type == tick_event) core::OnTick(e.user.code);
      break;
  }
}

// Drivers that open no window anyone can see. SDL falls back to them when
// there is no display; only an explicit SDL_VIDEODRIVER may ask for them.
bool ShowsNothing(const char* driver) {
  for (const char* d : {"offscreen", "dummy", "evdev"})
    if (std::strcmp(driver, d) == 0) return true;
  return false;
}

bool IsSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

void ShowPixels(const std::uint32_t* pixels, int width, int height) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  if (pixels == nullptr) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  } else if (surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // The back buffer's own layout (an X11 surface ignores the top byte): a
    // copy row by row, a third of the cost of converting pixel by pixel.
    for (int y = 0; y < height && y < surface->h; ++y)
      std::memcpy(static_cast<char*>(surface->pixels) + y * surface->pitch, pixels + y * width,
                  static_cast<std::size_t>(std::min(width, surface->w)) * 4);
  } else {
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, pixels, width * 4, surface->format->format,
                      surface->pixels, surface->pitch);
  }
  SDL_UpdateWindowSurface(window);
}

}  // namespace

namespace backend {

bool OpenWindow(const std::string& title, int width, int height, std::string& error) {
  // Without a display SDL would fall back to a driver that shows nothing;
  // with only one kind of display, it need not try the other.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool x11 = IsSet("DISPLAY"), wayland = IsSet("WAYLAND_DISPLAY");
  if (asked == nullptr && !x11 && !wayland) {
    error = "no display to open it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  if (asked == nullptr && x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM end the process
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL could not start its video");
    if (asked == nullptr && x11 != wayland)
      error += std::string(" on ") + (x11 ? "DISPLAY=" : "WAYLAND_DISPLAY=") + std::getenv(x11 ? "DISPLAY" : "WAYLAND_DISPLAY");
    error += std::string(": ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (ShowsNothing(driver) && (asked == nullptr || std::strcmp(asked, driver) != 0))) {
    error = std::string("no display to open it on (SDL fell back to its '") + (driver ? driver : "none") +
            "' video driver; is DISPLAY set?)";
    SDL_Quit();
    return false;
  }
  tick_event = SDL_RegisterEvents(1);
  if (tick_event == static_cast<Uint32>(-1)) {
    error = "SDL has no user event left for the timer";
    SDL_Quit();
    return false;
  }
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    error = std::string("SDL could not create it: ") + SDL_GetError();
    SDL_Quit();
    return false;
  }
  SDL_StopTextInput();
  ShowPixels(nullptr, width, height);
  return true;
}

void HandleMessages(bool wait) {
  SDL_Event e;
  if (wait) {
    if (SDL_WaitEvent(&e) == 0) return;
    Handle(e);
  }
  while (SDL_PollEvent(&e) != 0) Handle(e);
}

void Present(const std::uint32_t* pixels, int width, int height) { ShowPixels(pixels, width, height); }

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
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_Quit();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace backend
