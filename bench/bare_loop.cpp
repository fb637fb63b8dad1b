// The yardstick of cost_vs_bare.sh: the least an SDL2 program can do and
// still show a 730x220 window at the game's rate. It presents the window
// surface, unchanged, every 16 ms (62.5 times a second) by the cheapest
// present there is on X11 (XShm, with SDL_HINT_FRAMEBUFFER_ACCELERATION at
// "0"), waits for the next frame in SDL_WaitEventTimeout and handles the
// events that come. It draws nothing but the black of its first frame.
//   strohwind_bare_loop [seconds, default 60]
// Ends with 0 after that time, or at once by SIGTERM or SIGINT; 1 with a line
// on stderr when it cannot open its window.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 60;
  SDL_SetMainReady();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "strohwind_bare_loop: SDL could not start its video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("strohwind_bare_loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 730, 220,
                                        SDL_WINDOW_SHOWN);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) {
    std::fprintf(stderr, "strohwind_bare_loop: no window surface: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));

  const std::chrono::milliseconds period(16);
  const Clock::time_point start = Clock::now(), end = start + std::chrono::seconds(seconds);
  for (Clock::time_point next = start + period; next < end; next += period) {
    SDL_Event e;
    for (;;) {  // until the frame is due, handling what comes meanwhile
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
      if (left <= 0) break;
      if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<decltype(left)>(left, INT_MAX))) != 0)
        while (SDL_PollEvent(&e) != 0) {
        }
    }
    surface = SDL_GetWindowSurface(window);
    if (surface != nullptr) SDL_UpdateWindowSurface(window);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
