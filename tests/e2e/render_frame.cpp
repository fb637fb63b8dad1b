// Renders a frame of the real game on the scripted backend and writes it as a
// binary PPM (P6, 730x220), for comparison with screenshots of the real window.
//
//   render_frame first OUT.ppm    the first frame shown
//   render_frame hits N OUT.ppm   the frame after A was pressed in each of the
//                                 first N frames: the one that shows N hits
//   render_frame end L OUT.ppm    the end screen after level L timed out, A
//                                 pressed in every frame until level L began
//
// Rand always gives 65 where it can (else its low end), so the letter stays A
// and the bonus of every fifth level is 0.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backbuffer.h"
#include "fresh_game.h"
#include "script.h"

namespace {

constexpr int kFrameMs = 16;

using Picture = std::vector<std::uint8_t>;  // RGB, row by row

Picture Rgb(const core::BackBuffer& b) {
  Picture rgb;
  rgb.reserve(core::kScreenWidth * core::kScreenHeight * 3);
  for (int y = 0; y < core::kScreenHeight; ++y)
    for (int x = 0; x < core::kScreenWidth; ++x) {
      const std::uint32_t p = b.At(x, y);
      rgb.push_back(static_cast<std::uint8_t>(p >> 16));
      rgb.push_back(static_cast<std::uint8_t>(p >> 8));
      rgb.push_back(static_cast<std::uint8_t>(p));
    }
  return rgb;
}

bool WritePpm(const char* path, const Picture& rgb) {
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", core::kScreenWidth, core::kScreenHeight);
  const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
  return std::fclose(f) == 0 && ok;
}

int Usage() {
  std::fprintf(stderr,
               "usage: render_frame first OUT.ppm\n"
               "       render_frame hits N OUT.ppm\n"
               "       render_frame end L OUT.ppm\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool counted = mode == "hits" || mode == "end";
  if (!(mode == "first" && argc == 3) && !(counted && argc == 4)) return Usage();
  int n = 0;
  if (counted) {
    char* rest = nullptr;
    n = static_cast<int>(std::strtol(argv[2], &rest, 10));
    if (*rest != '\0' || n < 0 || (mode == "end" && n < 1)) return Usage();
  }
  const char* out = argv[argc - 1];

  FreshGameGlobals();
  script::Reset();
  script::SupplyDraws([](int lo, int hi) { return lo <= KEY_A && KEY_A <= hi ? KEY_A : lo; });

  // The wanted frame is the first (hits 0 is the first frame), the one after
  // N hits, or the end screen, the one shown once the time ran out.
  const int wanted = mode == "end" ? -1 : n + 1;
  if (mode == "hits")  // frame k's pass begins with tick k, at k x 16 ms
    for (int k = 1; k <= n; ++k) script::Press(k * kFrameMs - kFrameMs / 2, KEY_A);

  Picture picture;
  int shown = 0;
  script::OnPresent([&](std::int64_t now, const core::BackBuffer& b) {
    ++shown;
    if (shown == wanted || (wanted < 0 && go == 1)) picture = Rgb(b);
    if (mode == "end" && P->L < n) script::Press(now + kFrameMs / 2, KEY_A);  // a hit in the next frame
    if (shown == wanted) script::Press(now + kFrameMs / 2, KEY_ESCAPE);
  });
  const int code = script::RunGame();

  if (picture.empty() || code != 0 || (mode == "end" && go != 1)) {
    std::fprintf(stderr, "render_frame: the game ended (code %d) after %d frames, without the wanted one\n", code,
                 shown);
    return 1;
  }
  if (!WritePpm(out, picture)) {
    std::perror(out);
    return 1;
  }
  return 0;
}
