#include "backbuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "font.h"

namespace core {
namespace {

constexpr double kFar = 1e9;  // far off screen, still exact as a long

// Keeps a float far out of range (or not a number) from an integer conversion.
long ToIndex(double i) { return std::isnan(i) ? static_cast<long>(kFar) : static_cast<long>(std::clamp(i, -kFar, kFar)); }

// The first pixel column (or row) whose centre lies at or beyond the edge e:
// the least i with i + 0.5 >= e.
long FirstCentreAtOrAfter(double e) { return ToIndex(std::ceil(e - 0.5)); }

// The pixel whose area holds the point v (coordinates name pixel corners).
long PixelOf(float v) { return ToIndex(std::floor(static_cast<double>(v))); }

// Sets the n pixels from p to colour: eight at a time, a step that compilers
// turn into vector stores, then one by one.
void FillPixels(std::uint32_t* p, long n, std::uint32_t colour) {
  for (; n >= 8; n -= 8, p += 8)
    for (int i = 0; i < 8; ++i) p[i] = colour;
  for (; n > 0; --n) *p++ = colour;
}

// One row of a glyph onto the eight pixels from p: colour where its bit is
// set (bit 7 the leftmost pixel), the others left as they are. All eight are
// written, which compilers turn into vector code.
void InkRow(std::uint32_t* p, std::uint32_t bits, std::uint32_t colour) {
  static constexpr std::uint32_t kBit[kGlyphWidth] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  for (int col = 0; col < kGlyphWidth; ++col) {
    const std::uint32_t ink = (bits & kBit[col]) == 0 ? 0u : ~0u;
    p[col] = (p[col] & ~ink) | (colour & ink);
  }
}

}  // namespace

void BackBuffer::Clear() {
  for (long y = 0; y < kHeight; ++y) {
    const Span d = drawn_[y];
    if (d.from < d.to) FillPixels(&pixels_[y * kWidth + d.from], d.to - d.from, kBlack);
    drawn_[y] = Span{};
  }
}

void BackBuffer::FillRect(float x, float y, float w, float h) {
  double left = std::min<double>(x, static_cast<double>(x) + w);
  double right = std::max<double>(x, static_cast<double>(x) + w);
  double top = std::min<double>(y, static_cast<double>(y) + h);
  double bottom = std::max<double>(y, static_cast<double>(y) + h);
  const long x0 = std::clamp<long>(FirstCentreAtOrAfter(left), 0, kWidth);
  const long x1 = std::clamp<long>(FirstCentreAtOrAfter(right), x0, kWidth);
  const long y0 = std::clamp<long>(FirstCentreAtOrAfter(top), 0, kHeight);
  const long y1 = std::clamp<long>(FirstCentreAtOrAfter(bottom), y0, kHeight);
  if (x0 == x1) return;
  for (long j = y0; j < y1; ++j) {
    FillPixels(&pixels_[j * kWidth + x0], x1 - x0, colour_);
    Drawn(j, x0, x1);
  }
}

void BackBuffer::Line(float fx, float fy, float fx2, float fy2, bool last) {
  // Bresenham between the two pixels, which covers every pixel between the
  // ends of a horizontal or vertical line.
  long x = PixelOf(fx), y = PixelOf(fy);
  const long x2 = PixelOf(fx2), y2 = PixelOf(fy2);
  const long dx = std::labs(x2 - x), dy = -std::labs(y2 - y);
  const long sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
  long err = dx + dy;
  while (x != x2 || y != y2) {
    Plot(x, y);
    const long e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
  if (last) Plot(x2, y2);
}

void BackBuffer::Text(const std::string& t, float x, float y) {
  // A glyph pixel covers the unit square at pen + (col, row); it lands on the
  // pixel whose centre lies in that square.
  long px = FirstCentreAtOrAfter(x);
  const long py = FirstCentreAtOrAfter(y);
  // The glyph rows on the picture, and the columns of the glyphs drawn whole
  // in width.
  const long row0 = std::clamp<long>(-py, 0, kGlyphHeight), row1 = std::clamp<long>(kHeight - py, 0, kGlyphHeight);
  long left = kWidth, right = 0;
  for (unsigned char c : t) {
    const std::uint8_t* glyph = GlyphOf(c);
    if (glyph == nullptr) continue;  // no glyph: the pen stays
    if (px >= 0 && px + kGlyphWidth <= kWidth) {
      for (long row = row0; row < row1; ++row)
        if (glyph[row] != 0) InkRow(&pixels_[(py + row) * kWidth + px], glyph[row], colour_);
      left = std::min(left, px);
      right = std::max(right, px + kGlyphWidth);
    } else {  // cut by the left or the right edge
      for (int row = 0; row < kGlyphHeight; ++row)
        for (int col = 0; col < kGlyphWidth; ++col)
          if (glyph[row] & (0x80u >> col)) Plot(px + col, py + row);
    }
    px += kGlyphWidth;
  }
  for (long row = row0; row < row1 && left < right; ++row) Drawn(py + row, left, right);
}

}  // namespace core
