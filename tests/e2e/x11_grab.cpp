// A screenshot of a window as it is now, whatever the screen's depth: raw RGB,
// 8 bits a channel, row by row: the colours that the window's colormap gives
// its pixel values (the X server's own answer, for TrueColor and DirectColor
// visuals alike), the top 8 bits of each.
//
//   x11_grab WINDOW_ID OUT.rgb      (decimal or 0x... hex; "root" for the screen)
//
// Prints the picture's size, "WIDTH HEIGHT". Exit codes: 0 written; 1 bad
// usage, no display or no such window.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "x11_grab: %s\n", what);
  return 1;
}

int ReportError(Display* display, XErrorEvent* e) {
  char text[256];
  XGetErrorText(display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "x11_grab: X error: %s\n", text);
  std::exit(1);
}

// The colours of the pixel values in image, asked of the X server once each.
std::map<unsigned long, XColor> Colours(Display* display, Colormap colormap, XImage* image) {
  std::map<unsigned long, XColor> colours;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) colours[XGetPixel(image, x, y)].pixel = XGetPixel(image, x, y);
  std::vector<XColor> asked;
  for (const auto& c : colours) asked.push_back(c.second);
  XQueryColors(display, colormap, asked.data(), static_cast<int>(asked.size()));
  for (const XColor& c : asked) colours[c.pixel] = c;
  return colours;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: x11_grab WINDOW_ID|root OUT.rgb");
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Fail("cannot open the display");
  XSetErrorHandler(ReportError);
  char* rest = nullptr;
  const Window window =
      std::strcmp(argv[1], "root") == 0 ? DefaultRootWindow(display) : std::strtoul(argv[1], &rest, 0);
  if (rest != nullptr && (*rest != '\0' || window == 0)) return Fail("bad window id");
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return Fail("no such window");
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return Fail("XGetImage failed");
  std::map<unsigned long, XColor> colours = Colours(display, attributes.colormap, image);
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<std::size_t>(image->width) * image->height * 3);
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      const XColor& c = colours[XGetPixel(image, x, y)];
      rgb.push_back(static_cast<unsigned char>(c.red >> 8));
      rgb.push_back(static_cast<unsigned char>(c.green >> 8));
      rgb.push_back(static_cast<unsigned char>(c.blue >> 8));
    }
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) return Fail("cannot write the picture");
  const bool written = std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
  if (std::fclose(out) != 0 || !written) return Fail("cannot write the picture");
  std::printf("%d %d\n", image->width, image->height);
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
