// Asks a window to close, as a window manager's close box does: a
// WM_PROTOCOLS ClientMessage carrying WM_DELETE_WINDOW.
//
//   x11_close WINDOW_ID      (decimal or 0x... hex, as xdotool and xwininfo print it)
//
// Exit codes: 0 sent; 1 bad usage or no display; 3 the window does not take
// WM_DELETE_WINDOW (a window manager would then kill its client instead).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  char* rest = nullptr;
  const unsigned long id = argc == 2 ? std::strtoul(argv[1], &rest, 0) : 0;
  if (argc != 2 || *rest != '\0' || id == 0) {
    std::fprintf(stderr, "usage: x11_close WINDOW_ID\n");
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x11_close: cannot open the display\n");
    return 1;
  }
  const Window window = id;
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);

  Atom* listed = nullptr;
  int count = 0;
  bool takes_delete = false;
  if (XGetWMProtocols(display, window, &listed, &count) != 0) {
    for (int i = 0; i < count; ++i) takes_delete = takes_delete || listed[i] == delete_window;
    XFree(listed);
  }
  if (!takes_delete) {
    std::fprintf(stderr, "x11_close: window 0x%lx does not list WM_DELETE_WINDOW in WM_PROTOCOLS\n", id);
    XCloseDisplay(display);
    return 3;
  }

  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = protocols;
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(delete_window);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &e);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
