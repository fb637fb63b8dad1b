// The SDL backend's window: opening it on the display there is, and the
// present of the back buffer into its surface.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "../backend.h"
#include "sdl_internal.h"

namespace {

SDL_Window* window = nullptr;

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

namespace sdl {

SDL_Window* Window() { return window; }

void CloseWindow() {
  if (window != nullptr) SDL_DestroyWindow(window);
  window = nullptr;
}

void OnWindowEvent(const SDL_WindowEvent&) {}

}  // namespace sdl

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

void Present(const std::uint32_t* pixels, int width, int height) { ShowPixels(pixels, width, height); }

}  // namespace backend
