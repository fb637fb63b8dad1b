// The SDL backend's window: opening it on the display there is, and the
// present of the back buffer into its surface, sending only what changed.
#include <SDL_syswm.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "../backend.h"
#include "sdl_internal.h"

namespace {

SDL_Window* window = nullptr;

// What the window shows: the surface it went into, and, where that surface
// has another pixel format, the back buffer as last presented. whole_stale:
// the surface or the window lost it (a new surface, a size change, an
// expose), so the next present sends all.
std::vector<std::uint32_t> shown;
SDL_Surface* shown_surface = nullptr;
int shown_w = 0, shown_h = 0;
Uint32 shown_format = SDL_PIXELFORMAT_UNKNOWN;
bool whole_stale = true;
std::vector<SDL_Rect> bands;  // the rectangles of one present, kept for their memory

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

// The X connection on which the window's events come, while the window is
// open on X11; nullptr elsewhere.
Display* x_display = nullptr;

// Xlib calls this, on whichever thread met it, when the connection to the X
// server breaks (the server ended or was killed). Xlib's own handler prints
// one or two lines, depending on the error, and each of SDL's two
// connections may meet it; the game prints one line and ends with 1. Only
// the first thread speaks; any other waits for the process to end.
int XServerGone(Display*) {
  static std::atomic<bool> said{false};
  if (!said.exchange(true)) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "strohwind: lost the connection to the X server%s%s\n", display ? " on " : "",
                 display ? display : "");
    std::_Exit(1);
  }
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// Called by OpenWindow once the x11 driver is up. A write to a broken X
// connection raises SIGPIPE, whose default action ends the process silently
// (SDL installs no handler for it: SDL_HINT_NO_SIGNAL_HANDLERS): ignored, the
// write fails and Xlib calls XServerGone. SDL loads the same Xlib as ours.
void WatchXConnection() {
  std::signal(SIGPIPE, SIG_IGN);
  XSetIOErrorHandler(XServerGone);
}

// Called by OpenWindow once the window is made, on X11: the connection on
// which its events come.
void FindEventConnection() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) x_display = info.info.x11.display;
}

// The window surface, or nullptr with SDL's reason in error.
SDL_Surface* Surface(std::string& error) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) {
    const char* why = SDL_GetError();
    error = std::string("SDL gives the window no surface to draw in") + (*why ? ": " : "") + why;
  }
  return surface;
}

// Whether the surface takes the back buffer's own pixel values (an X11
// surface ignores the top byte): its rows are then copied, a third of the
// cost of converting pixel by pixel, and it holds what the window shows.
bool OwnLayout(const SDL_Surface* surface) {
  return surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888;
}

// Row y of what the window shows, as the back buffer's pixels: the
// surface's own row, or else shown's copy of it.
std::uint32_t* ShownRow(SDL_Surface* surface, int width, int y) {
  if (!OwnLayout(surface)) return shown.data() + y * width;
  return reinterpret_cast<std::uint32_t*>(static_cast<char*>(surface->pixels) + y * surface->pitch);
}

// Puts the back buffer's rectangle r into the same place of the surface.
void Put(SDL_Surface* surface, const std::uint32_t* pixels, int width, const SDL_Rect& r) {
  const std::uint32_t* from = pixels + r.y * width + r.x;
  char* to = static_cast<char*>(surface->pixels) + r.y * surface->pitch + r.x * surface->format->BytesPerPixel;
  if (OwnLayout(surface)) {
    for (int y = 0; y < r.h; ++y)
      std::memcpy(to + y * surface->pitch, from + y * width, static_cast<std::size_t>(r.w) * 4);
  } else {
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, width * 4, surface->format->format, to, surface->pitch);
  }
}

// The columns [first, last) in which two rows differ; first == last when
// they are the same.
void Differ(const std::uint32_t* a, const std::uint32_t* b, int width, int& first, int& last) {
  first = last = 0;
  if (std::memcmp(a, b, static_cast<std::size_t>(width) * 4) == 0) return;
  while (a[first] == b[first]) ++first;
  last = width;
  while (a[last - 1] == b[last - 1]) --last;
}

// Called by ShowPixels: the rectangles to send of the w x h pixels that the
// surface shows, each a band of adjacent changed rows as wide as their
// changed columns; shown takes the changed rows.
void ChangedBands(SDL_Surface* surface, const std::uint32_t* pixels, int width, int w, int h) {
  bands.clear();
  int top = -1, left = 0, right = 0;  // the open band: rows from top, columns [left, right)
  for (int y = 0; y <= h; ++y) {
    int first = 0, last = 0;
    if (y < h) Differ(pixels + y * width, ShownRow(surface, width, y), w, first, last);
    if (first == last) {  // the open band, if any, ends above y
      if (top >= 0) bands.push_back(SDL_Rect{left, top, right - left, y - top});
      top = -1;
      continue;
    }
    if (!OwnLayout(surface))
      std::memcpy(ShownRow(surface, width, y), pixels + y * width, static_cast<std::size_t>(w) * 4);
    if (top < 0) {
      top = y;
      left = first;
      right = last;
    } else {
      left = std::min(left, first);
      right = std::max(right, last);
    }
  }
}

// The present: the back buffer (width x height) into the window surface,
// clipped to it, whatever its size and pixel format; only the bands that
// changed are sent, all of it after the surface or the window lost it, and
// none when the core says they are the previous present's (unchanged).
// nullptr clears the window to black. false with a reason in error when SDL
// gives no surface.
bool ShowPixels(const std::uint32_t* pixels, int width, int height, bool unchanged, std::string& error) {
  SDL_Surface* surface = Surface(error);
  if (surface == nullptr) return false;
  if (surface != shown_surface || surface->w != shown_w || surface->h != shown_h ||
      surface->format->format != shown_format) {
    shown_surface = surface;
    shown_w = surface->w;
    shown_h = surface->h;
    shown_format = surface->format->format;
    whole_stale = true;
  }
  const int w = std::min(width, surface->w), h = std::min(height, surface->h);
  if (whole_stale || pixels == nullptr) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (pixels != nullptr) {
      if (w > 0 && h > 0) Put(surface, pixels, width, SDL_Rect{0, 0, w, h});
      if (!OwnLayout(surface)) shown.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
    }
    bands.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
    whole_stale = pixels == nullptr;
  } else if (unchanged) {
    bands.clear();
  } else {
    ChangedBands(surface, pixels, width, w, h);
    for (const SDL_Rect& r : bands) Put(surface, pixels, width, r);
  }
  if (!bands.empty() && SDL_UpdateWindowSurfaceRects(window, bands.data(), static_cast<int>(bands.size())) != 0)
    whole_stale = true;  // the surface went meanwhile: the next present sends all into the new one
  return true;
}

}  // namespace

namespace sdl {

SDL_Window* Window() { return window; }

Display* XDisplay() { return x_display; }

bool WaitOnConnection(std::chrono::nanoseconds timeout) {
  if (x_display == nullptr) return false;
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(timeout);
  const timespec ts{static_cast<time_t>(s.count()), static_cast<long>((timeout - s).count())};
  XFlush(x_display);  // what SDL asked of the server goes out before the wait
  pollfd p{ConnectionNumber(x_display), POLLIN, 0};
  ppoll(&p, 1, &ts, nullptr);
  return true;
}

bool NothingPending() {
  if (x_display == nullptr || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return false;
  if (XEventsQueued(x_display, QueuedAlready) != 0) return false;  // no read, no flush
  pollfd p{ConnectionNumber(x_display), POLLIN, 0};
  return poll(&p, 1, 0) == 0;
}

void CloseWindow() {
  if (window != nullptr) SDL_DestroyWindow(window);
  window = nullptr;
  shown_surface = nullptr;
  x_display = nullptr;
}

void OnWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      whole_stale = true;  // the window lost what it showed, or its surface did
      break;
    default:
      break;
  }
}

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
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // On X11, the screen's TrueColor visual: SDL would take a DirectColor one
  // (for gamma ramps) whose colormap it fills wrongly at 16 bits, where black
  // then shows as 8,0,8. SDL 2.26 reads this from the environment only.
  setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL could not start its video");
    if (asked == nullptr && x11 != wayland)
      error += std::string(" on ") + (x11 ? "DISPLAY=" : "WAYLAND_DISPLAY=") +
               std::getenv(x11 ? "DISPLAY" : "WAYLAND_DISPLAY");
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
  if (std::strcmp(driver, "x11") == 0) {
    // X11's own shared-memory surface, not a GL texture: an eighth of the CPU
    // and of the memory. Wayland has none of its own: it keeps SDL's default.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    WatchXConnection();
  }
  window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
  if (window == nullptr) {
    error = std::string("SDL could not create it: ") + SDL_GetError();
    SDL_Quit();
    return false;
  }
  SDL_StopTextInput();
  if (std::strcmp(driver, "x11") == 0) FindEventConnection();
  if (!ShowPixels(nullptr, width, height, false, error)) {  // no surface for this display's pixel format, say
    sdl::CloseWindow();
    SDL_Quit();
    return false;
  }
  return true;
}

void Present(const std::uint32_t* pixels, int width, int height, bool unchanged) {
  std::string error;
  if (ShowPixels(pixels, width, height, unchanged, error)) return;
  std::fprintf(stderr, "strohwind: cannot show the picture: %s\n", error.c_str());
  Exit(1);
}

}  // namespace backend
