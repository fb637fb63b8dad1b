// Finds where a picture lies, pixel for pixel, inside a larger one (a window's
// picture inside a screenshot of the whole screen). Both are raw RGB, 8 bits a
// channel, row by row.
//
//   find_picture SCREEN.rgb WIDTH HEIGHT PICTURE.rgb WIDTH HEIGHT [X0,Y0,X1,Y1]
//
// The optional rectangle of the picture (both corners included) is left out
// of the comparison. Prints "X Y", the top left corner of the first place
// where the picture lies. Exit codes: 0 found; 1 bad usage or unreadable
// files; 2 not found.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * w + x) * 3]; }
};

bool Read(const char* path, const char* w, const char* h, Picture& p) {
  p.w = std::atoi(w);
  p.h = std::atoi(h);
  std::ifstream in(path, std::ios::binary);
  p.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return p.w > 0 && p.h > 0 && p.rgb.size() == static_cast<std::size_t>(p.w) * p.h * 3;
}

bool Same(const unsigned char* a, const unsigned char* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

}  // namespace

int main(int argc, char** argv) {
  Picture screen, picture;
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  if ((argc != 7 && argc != 8) || !Read(argv[1], argv[2], argv[3], screen) ||
      !Read(argv[4], argv[5], argv[6], picture) ||
      (argc == 8 && std::sscanf(argv[7], "%d,%d,%d,%d", &x0, &y0, &x1, &y1) != 4)) {
    std::fprintf(stderr, "usage: find_picture SCREEN.rgb WIDTH HEIGHT PICTURE.rgb WIDTH HEIGHT [X0,Y0,X1,Y1]\n");
    return 1;
  }
  const auto masked = [&](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
  // The picture's pixels to compare, the first one not black first: few
  // places of the screen pass that one.
  std::vector<std::pair<int, int>> order;
  for (int y = 0; y < picture.h; ++y)
    for (int x = 0; x < picture.w; ++x)
      if (!masked(x, y)) order.emplace_back(x, y);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const unsigned char* p = picture.At(order[i].first, order[i].second);
    if (p[0] != 0 || p[1] != 0 || p[2] != 0) {
      std::swap(order[0], order[i]);
      break;
    }
  }
  for (int oy = 0; oy + picture.h <= screen.h; ++oy)
    for (int ox = 0; ox + picture.w <= screen.w; ++ox) {
      bool all = true;
      for (const auto& [x, y] : order)
        if (!Same(screen.At(ox + x, oy + y), picture.At(x, y))) {
          all = false;
          break;
        }
      if (all) {
        std::printf("%d %d\n", ox, oy);
        return 0;
      }
    }
  return 2;
}
