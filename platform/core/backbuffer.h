// The 730x220 picture that every drawing operation writes and Flip shows.
// Pure pixel rules, no window: the core owns one, the tests make their own.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace core {

constexpr int kScreenWidth = 730;
constexpr int kScreenHeight = 220;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;  // 0xAARRGGBB
constexpr std::uint32_t kBlack = 0xFF000000u;

class BackBuffer {
 public:
  static constexpr int kWidth = kScreenWidth;
  static constexpr int kHeight = kScreenHeight;

  BackBuffer() { pixels_.fill(kBlack); }

  // Every pixel to the clear colour.
  void Clear();
  // Pixels whose centres lie inside the rectangle with the corners (x, y) and
  // (x + w, y + h); a centre on the right or lower edge is outside.
  void FillRect(float x, float y, float w, float h);
  // A line from the centre of the pixel at (x, y) to that of the pixel at
  // (x2, y2); the end pixel only with last.
  void Line(float x, float y, float x2, float y2, bool last);
  // Glyphs of the built-in font from a pen at (x, y), 8 pixels apart.
  void Text(const std::string& t, float x, float y);

  std::uint32_t At(int x, int y) const { return pixels_[y * kWidth + x]; }
  const std::uint32_t* Pixels() const { return pixels_.data(); }

 private:
  // Columns from..to-1 of a row; empty when from >= to.
  struct Span {
    std::int16_t from = kWidth, to = 0;
  };

  void Plot(long x, long y) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
      pixels_[y * kWidth + x] = colour_;
      Drawn(y, x, x + 1);
    }
  }
  // Notes that columns x0..x1-1 of row y (all on the picture) were drawn.
  void Drawn(long y, long x0, long x1) {
    Span& d = drawn_[y];
    d.from = static_cast<std::int16_t>(std::min<long>(d.from, x0));
    d.to = static_cast<std::int16_t>(std::max<long>(d.to, x1));
  }

  std::uint32_t colour_ = kWhite;
  std::array<std::uint32_t, kWidth * kHeight> pixels_;
  // Per row, the columns drawn since the last Clear: outside them every pixel
  // holds the clear colour, so Clear refills only these.
  std::array<Span, kHeight> drawn_;
};

}  // namespace core
