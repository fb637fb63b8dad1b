// Watches a top-level window's life: when it is mapped, when something is
// first drawn in it, each time a watched patch of it changes, and when it
// goes (unmapped or destroyed), on the steady clock.
//
//   x11_lifetime SECONDS [NAME_PREFIX]      (the prefix defaults to "Tandelcup")
//
// Start it before the program whose window it watches. It prints, one line
// each, flushed at once:
//   ready                                 it listens; start the program now
//   mapped STEADY_MS EPOCH_MS WINDOW_ID   the first top-level window whose
//                                         WM_NAME starts with the prefix
//   drawn STEADY_MS EPOCH_MS              the first time the window's top
//                                         left 64x16 pixels are not all black
//                                         (looked at every half millisecond)
//   changed STEADY_MS EPOCH_MS black|drawn  each later change of the 32x16
//                                         pixels from (120, 100), where the
//                                         game's clock shows its seconds
//                                         (looked at every millisecond), and
//                                         whether they are now all black
//   ended STEADY_MS EPOCH_MS unmap|destroy
// STEADY_MS is milliseconds on the steady clock (for durations); EPOCH_MS the
// same moment on the system clock, as a shell's EPOCHREALTIME gives it.
//
// Exit codes: 0 both seen; 1 bad usage or no display; 2 SECONDS passed first.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/select.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

long long SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

long long EpochMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A window can be gone by the time its name is asked for; that is no error here.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool NameStartsWith(Display* display, Window w, const std::string& prefix) {
  char* name = nullptr;
  if (XFetchName(display, w, &name) == 0 || name == nullptr) return false;
  const bool match = std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
  XFree(name);
  return match;
}

// The pixels of a patch of the window, row by row; empty when it cannot be
// read (the window went).
std::vector<unsigned long> Patch(Display* display, Window w, int x, int y, int width, int height) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(display, w, x, y, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  for (int j = 0; j < image->height; ++j)
    for (int i = 0; i < image->width; ++i) pixels.push_back(XGetPixel(image, i, j));
  XDestroyImage(image);
  return pixels;
}

bool AllBlack(const std::vector<unsigned long>& pixels) {
  for (unsigned long p : pixels)
    if (p != 0) return false;
  return true;
}

// Whether the window's top left corner shows anything but black; false too
// when it cannot be read (the window went).
bool CornerDrawn(Display* display, Window w) {
  XImage* image = XGetImage(display, w, 0, 0, 64, 16, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool drawn = false;
  for (int y = 0; y < image->height && !drawn; ++y)
    for (int x = 0; x < image->width && !drawn; ++x) drawn = XGetPixel(image, x, y) != 0;
  XDestroyImage(image);
  return drawn;
}

// Waits up to the deadline for the next event; false when the time is up.
bool NextEvent(Display* display, long long deadline_ms, XEvent& e) {
  while (XPending(display) == 0) {
    const long long left = deadline_ms - SteadyMs();
    if (left <= 0) return false;
    const int fd = ConnectionNumber(display);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval tv{static_cast<time_t>(left / 1000), static_cast<suseconds_t>(left % 1000 * 1000)};
    select(fd + 1, &readable, nullptr, nullptr, &tv);
  }
  XNextEvent(display, &e);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  char* rest = nullptr;
  const double seconds = argc >= 2 ? std::strtod(argv[1], &rest) : 0.0;
  if (argc < 2 || argc > 3 || *rest != '\0' || !(seconds > 0.0)) {
    std::fprintf(stderr, "usage: x11_lifetime SECONDS [NAME_PREFIX]\n");
    return 1;
  }
  const std::string prefix = argc == 3 ? argv[2] : "Tandelcup";
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x11_lifetime: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);

  const long long deadline = SteadyMs() + static_cast<long long>(seconds * 1000.0);
  Window watched = None;
  bool drawn = false;
  std::vector<unsigned long> clock;  // the patch at the clock, as last seen
  XEvent e;
  for (;;) {
    // Until the window shows something, look at it often, between events.
    if (watched != None && !drawn) {
      while (XPending(display) == 0 && SteadyMs() < deadline) {
        if (CornerDrawn(display, watched)) {
          drawn = true;
          std::printf("drawn %lld %lld\n", SteadyMs(), EpochMs());
          std::fflush(stdout);
          clock = Patch(display, watched, 120, 100, 32, 16);
          break;
        }
        usleep(500);
      }
    }
    // Then watch the clock's patch, between events.
    while (drawn && XPending(display) == 0 && SteadyMs() < deadline) {
      std::vector<unsigned long> now = Patch(display, watched, 120, 100, 32, 16);
      const long long steady = SteadyMs(), epoch = EpochMs();
      if (!now.empty() && now != clock) {
        std::printf("changed %lld %lld %s\n", steady, epoch, AllBlack(now) ? "black" : "drawn");
        std::fflush(stdout);
        clock = now;
      }
      usleep(1000);
    }
    if (!NextEvent(display, deadline, e)) break;
    // The moment the event is read, before any further round trip.
    const long long steady = SteadyMs(), epoch = EpochMs();
    if (watched == None) {
      if (e.type == MapNotify && e.xmap.event == root && NameStartsWith(display, e.xmap.window, prefix)) {
        watched = e.xmap.window;
        std::printf("mapped %lld %lld 0x%lx\n", steady, epoch, watched);
        std::fflush(stdout);
      }
    } else if ((e.type == UnmapNotify && e.xunmap.window == watched) ||
               (e.type == DestroyNotify && e.xdestroywindow.window == watched)) {
      std::printf("ended %lld %lld %s\n", steady, epoch, e.type == UnmapNotify ? "unmap" : "destroy");
      std::fflush(stdout);
      XCloseDisplay(display);
      return 0;
    }
  }
  std::fprintf(stderr, "x11_lifetime: %s within %g s\n",
               watched == None ? "no matching window was mapped" : "the window did not go", seconds);
  XCloseDisplay(display);
  return 2;
}
