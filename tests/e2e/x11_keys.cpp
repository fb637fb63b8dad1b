// Plays the keyboard and a second application for the end-to-end tests: real
// key events by physical key code (XTest), the keyboard's layout group, and a
// window of its own that takes the keyboard focus and gives it back.
//
//   x11_keys STEP...     the steps run in order, in one connection:
//     down KEYCODE | up KEYCODE | tap KEYCODE    XTest key events, then a sync
//     group N                 locks layout group N (0 = the first layout) and
//                             waits until the server has switched
//     steal                   maps a window of its own, gives it the focus and
//                             waits until it has it
//     back [REPEATS]          gives the focus back to the window that had it
//                             before steal and waits until it has it, then
//                             until REPEATS more key presses have gone to it
//                             (the repeats of a held key)
//
// Every wait has a 10 s deadline. Exit codes: 0 done; 1 bad usage, no
// display or no XTest; 2 a wait ran out.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

Display* display = nullptr;
Window own = 0;       // the window that steal maps
Window previous = 0;  // the focus before steal

[[noreturn]] void Fail(int code, const char* what) {
  std::fprintf(stderr, "x11_keys: %s\n", what);
  std::exit(code);
}

// Polls done() every 5 ms until it holds; fails after 10 s.
template <typename F>
void WaitFor(const char* what, F done) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > deadline) Fail(2, what);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

Window Focus() {
  Window w = 0;
  int revert = 0;
  XGetInputFocus(display, &w, &revert);
  return w;
}

int Number(const char* s) {
  char* rest = nullptr;
  const long n = s != nullptr ? std::strtol(s, &rest, 0) : -1;
  if (s == nullptr || *rest != '\0' || n < 0 || n > 255) Fail(1, "a step needs a number from 0 to 255");
  return static_cast<int>(n);
}

void Key(int keycode, bool down) {
  XTestFakeKeyEvent(display, static_cast<unsigned>(keycode), down ? True : False, CurrentTime);
  XSync(display, False);
}

void Group(int group) {
  if (XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(group)) == 0) Fail(1, "XkbLockGroup failed");
  XSync(display, False);
  WaitFor("the layout group did not switch", [group] {
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    return state.group == group;
  });
}

void Steal() {
  previous = Focus();
  if (previous == None || previous == PointerRoot) Fail(1, "no window has the focus to take it from");
  // Presses that go to the window taking the focus back are counted in Back.
  XSelectInput(display, previous, KeyPressMask);
  if (own == 0) {
    own = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
    XStoreName(display, own, "x11_keys");
    XMapWindow(display, own);
    XSync(display, False);
    WaitFor("its window was not mapped", [] {
      XWindowAttributes a{};
      return XGetWindowAttributes(display, own, &a) != 0 && a.map_state == IsViewable;
    });
  }
  XSetInputFocus(display, own, RevertToParent, CurrentTime);
  XSync(display, False);
  WaitFor("its window did not get the focus", [] { return Focus() == own; });
}

void Back(int repeats) {
  if (previous == 0) Fail(1, "back without steal");
  XEvent e;
  while (XCheckWindowEvent(display, previous, KeyPressMask, &e)) {
  }
  XSetInputFocus(display, previous, RevertToParent, CurrentTime);
  XSync(display, False);
  WaitFor("the focus did not go back", [] { return Focus() == previous; });
  int seen = 0;
  WaitFor("no repeats of the held key reached the window", [&] {
    while (XCheckWindowEvent(display, previous, KeyPressMask, &e)) ++seen;
    return seen >= repeats;
  });
}

}  // namespace

int main(int argc, char** argv) {
  display = XOpenDisplay(nullptr);
  if (display == nullptr) Fail(1, "cannot open the display");
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) Fail(1, "the X server has no XTest");
  for (int i = 1; i < argc; ++i) {
    const char* step = argv[i];
    const char* arg = i + 1 < argc ? argv[i + 1] : nullptr;
    if (std::strcmp(step, "down") == 0 || std::strcmp(step, "up") == 0 || std::strcmp(step, "tap") == 0) {
      const int keycode = Number(arg);
      ++i;
      if (step[0] != 'u') Key(keycode, true);
      if (step[0] != 'd') Key(keycode, false);
    } else if (std::strcmp(step, "group") == 0) {
      Group(Number(arg));
      ++i;
    } else if (std::strcmp(step, "steal") == 0) {
      Steal();
    } else if (std::strcmp(step, "back") == 0) {
      const bool counted = arg != nullptr && arg[0] >= '0' && arg[0] <= '9';
      Back(counted ? Number(arg) : 0);
      if (counted) ++i;
    } else {
      std::fprintf(stderr, "x11_keys: unknown step '%s'\n", step);
      return 1;
    }
  }
  XCloseDisplay(display);
  return 0;
}
