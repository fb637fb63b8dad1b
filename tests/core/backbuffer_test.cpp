// The back buffer's pixel rules: which pixels a rectangle, a line and a text
// cover, the colours, the font table, and clipping at the picture's edges.
#include "backbuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "font.h"
#include "platform.h"
#include "core.h"  // core::Screen
#include "script.h"

namespace {

using core::BackBuffer;
using core::kBlack;
using core::kWhite;

// True when the pixel at (x, y) is expected white.
using Shape = std::function<bool(int x, int y)>;

// Every pixel of the picture is white where the shape says so and black
// elsewhere; reports how many differ and the first few.
::testing::AssertionResult PaintedExactly(const BackBuffer& b, const Shape& white) {
  // Counts every wrong pixel but records only the first five, each as its coordinates and its
  // actual value in hex; the post-increment makes the counts 0 to 4 the ones recorded.
  int wrong = 0;
  std::ostringstream first;
  // Walks the whole picture, so a stray pixel anywhere fails the check, not just one near the
  // shape.
  for (int y = 0; y < BackBuffer::kHeight; ++y)
    for (int x = 0; x < BackBuffer::kWidth; ++x) {
      const std::uint32_t want = white(x, y) ? kWhite : kBlack;
      if (b.At(x, y) == want) continue;
      if (wrong++ < 5) first << " (" << x << "," << y << ")=" << std::hex << b.At(x, y) << std::dec;
    }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels wrong:" << first.str();
}

// Compares pixel by pixel through At and stops at the first difference.
bool SamePicture(const BackBuffer& a, const BackBuffer& b) {
  for (int y = 0; y < BackBuffer::kHeight; ++y)
    for (int x = 0; x < BackBuffer::kWidth; ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

// Columns x0..x1 and rows y0..y1, both ends included; x1 < x0 is empty.
Shape Span(int x0, int x1, int y0, int y1) {
  // Captures by value, so the shape outlives the call; with x1 < x0 no x passes, and Span(0, -1,
  // 0, -1) is the expectation of an all-black picture.
  return [=](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

// The glyph of c with its cell's top-left corner on pixel (left, top).
Shape GlyphAt(unsigned char c, int left, int top) {
  // GlyphOf gives nullptr for codes with no glyph (0, 31, 128 and 255 in the Font test), and the
  // shape is then empty.
  const std::uint8_t* g = core::GlyphOf(c);
  return [=](int x, int y) {
    const int col = x - left, row = y - top;
    if (g == nullptr || col < 0 || col >= core::kGlyphWidth || row < 0 || row >= core::kGlyphHeight) return false;
    // Each row is one byte whose bit 7 is the leftmost column: col 0 tests 0x80, col 7 tests 0x01.
    return (g[row] & (0x80u >> col)) != 0;
  };
}

Shape Union(Shape a, Shape b) {
  return [=](int x, int y) { return a(x, y) || b(x, y); };
}

// A pixel is filled when its centre x + 0.5 lies in [x, x + w), and likewise for rows. For
// example, x 152 with w 99.5 ends at 251.5, the centre of column 251, which is then outside, so
// the last column is 250; w 99.6 ends at 251.6 and takes column 251.
TEST(BackBufferRect, FillsThePixelsWhoseCentresLieInside) {
  struct Case {
    const char* name;
    float x, y, w, h;
    int x0, x1, y0, y1;  // expected, inclusive; x1 < x0 when nothing
  };
  // The picture is 730 x 220, so the last column is 729 and the last row 219; every expected span
  // is clipped to that.
  const Case cases[] = {
      {"width 0 fills nothing", 152, 135, 0, 5, 0, -1, 0, -1},
      {"width 99.5 ends before the centre 251.5", 152, 135, 99.5f, 5, 152, 250, 135, 139},
      {"width 99.6 reaches past the centre 251.5", 152, 135, 99.6f, 5, 152, 251, 135, 139},
      {"width 100", 152, 135, 100, 5, 152, 251, 135, 139},
      {"height 0 fills nothing", 152, 135, 100, 0, 0, -1, 0, -1},
      {"centres on the left and top edges are inside, on the right and lower edges outside", 152.5f, 135.5f, 2, 2, 152,
       153, 135, 136},
      {"edges just past the centres", 152.51f, 135.51f, 2, 2, 153, 154, 136, 137},
      {"less than half a pixel reaches no centre", 10.1f, 10.1f, 0.3f, 0.3f, 0, -1, 0, -1},
      {"the whole picture", 0, 0, 730, 220, 0, 729, 0, 219},
      {"clipped at the top-left corner", -10, -10, 20, 20, 0, 9, 0, 9},
      {"clipped at the bottom-right corner", 725, 215, 100, 100, 725, 729, 215, 219},
      {"wholly left of the picture", -50, 10, 40, 10, 0, -1, 0, -1},
      {"wholly below the picture", 10, 220, 40, 10, 0, -1, 0, -1},
      {"far beyond every edge", -1e30f, -1e30f, 2e30f, 2e30f, 0, 729, 0, 219},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh buffer per case, so no case sees another's pixels.
    BackBuffer b;
    b.FillRect(c.x, c.y, c.w, c.h);
    EXPECT_TRUE(PaintedExactly(b, Span(c.x0, c.x1, c.y0, c.y1)));
  }
}

// A NaN in any position or size must give an empty fill, not a clipped or whole-picture one.
TEST(BackBufferRect, NotANumberDrawsNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  BackBuffer b;
  b.FillRect(nan, 10, 10, 10);
  b.FillRect(10, 10, nan, 10);
  b.FillRect(10, nan, 10, nan);
  EXPECT_TRUE(PaintedExactly(b, Span(0, -1, 0, -1)));
}

// With last false the end pixel is left out, not the lower-numbered one: the leftwards case from
// 254 to 150 keeps 254 and drops 150.
TEST(BackBufferLine, CoversThePixelsFromCentreToCentre) {
  struct Case {
    const char* name;
    float x, y, x2, y2;
    bool last;
    int x0, x1, y0, y1;  // expected, inclusive; x1 < x0 when nothing
  };
  const Case cases[] = {
      {"horizontal with the last pixel", 150, 133, 254, 133, true, 150, 254, 133, 133},
      {"horizontal without the last pixel", 150, 133, 254, 133, false, 150, 253, 133, 133},
      {"horizontal leftwards without the last pixel", 254, 133, 150, 133, false, 151, 254, 133, 133},
      {"vertical with the last pixel", 300, 20, 300, 60, true, 300, 300, 20, 60},
      {"vertical without the last pixel", 300, 20, 300, 60, false, 300, 300, 20, 59},
      {"vertical upwards without the last pixel", 300, 60, 300, 20, false, 300, 300, 21, 60},
      {"a single point with the last pixel", 5, 7, 5, 7, true, 5, 5, 7, 7},
      {"a single point without the last pixel", 5, 7, 5, 7, false, 0, -1, 0, -1},
      {"clipped left and right", -20, 5, 800, 5, true, 0, 729, 5, 5},
      {"clipped above and below", 10, -30, 10, 300, true, 10, 10, 0, 219},
      {"wholly off the picture", -20, -5, 800, -5, true, 0, -1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackBuffer b;
    b.Line(c.x, c.y, c.x2, c.y2, c.last);
    EXPECT_TRUE(PaintedExactly(b, Span(c.x0, c.x1, c.y0, c.y1)));
  }
}

// From (10,20) to (14,24) each step moves one column and one row, so exactly the five pixels on
// the diagonal are lit.
TEST(BackBufferLine, DiagonalStepsOnePixelPerRowAndColumn) {
  BackBuffer b;
  b.Line(10, 20, 14, 24, true);
  EXPECT_TRUE(PaintedExactly(b, [](int x, int y) { return x >= 10 && x <= 14 && y - 20 == x - 10; }));
}

TEST(BackBufferColours, ClearIsOpaqueBlackAndDrawingIsOpaqueWhite) {
  // Both colours carry an alpha byte of 0xFF, so the pixels are opaque.
  EXPECT_EQ(kBlack, 0xFF000000u);
  EXPECT_EQ(kWhite, 0xFFFFFFFFu);
  BackBuffer b;
  EXPECT_TRUE(PaintedExactly(b, Span(0, -1, 0, -1))) << "a new picture is cleared";
  b.FillRect(0, 0, 730, 220);
  EXPECT_EQ(b.At(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(b.At(729, 219), 0xFFFFFFFFu);
  b.Clear();
  EXPECT_TRUE(PaintedExactly(b, Span(0, -1, 0, -1)));
}

// Clear refills only what was drawn since the last Clear, so every drawing
// must leave its mark: each of these, cleared, gives an all-black picture.
TEST(BackBufferColours, ClearUndoesEveryKindOfDrawing) {
  struct Case {
    const char* name;
    std::function<void(BackBuffer&)> draw;
  };
  const Case cases[] = {
      {"a text", [](BackBuffer& b) { b.Text("Hauszustand:", 0, 130); }},
      {"a text cut by the left edge", [](BackBuffer& b) { b.Text("$H", -4, 100); }},
      {"a text cut by the right edge", [](BackBuffer& b) { b.Text("H$", 718, 100); }},
      {"a text cut by the upper edge", [](BackBuffer& b) { b.Text("$H", 300, -8); }},
      {"a text cut by the lower edge", [](BackBuffer& b) { b.Text("$H", 300, 212); }},
      {"a text left of another on the same rows",
       [](BackBuffer& b) {
         b.Text("W", 400, 50);
         b.Text("W", 8, 52.5f);
       }},
      {"texts that end left and right of a rect",
       [](BackBuffer& b) {
         b.FillRect(200, 40, 10, 3);
         b.Text("MM", 150, 30);
         b.Text("M", 220, 30);
       }},
      {"rects, one over the edges",
       [](BackBuffer& b) {
         b.FillRect(152, 135, 99.6f, 5);
         b.FillRect(-5, 210, 800, 40);
       }},
      {"lines across the picture and into a corner",
       [](BackBuffer& b) {
         b.Line(-20, 5, 800, 5, true);
         b.Line(300, 20, 300, 60, false);
         b.Line(700, 190, 740, 230, true);
       }},
      {"a line beside a rect on its rows",
       [](BackBuffer& b) {
         b.FillRect(10, 10, 5, 5);
         b.Line(20, 12, 40, 12, true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackBuffer b;
    // A whole-picture fill and a Clear come first, so each case starts from a black buffer whose
    // Clear has already run once.
    b.FillRect(0, 0, 730, 220);
    b.Clear();
    for (int round = 1; round <= 2; ++round) {  // the second after a Clear that used the marks
      c.draw(b);
      b.Clear();
      EXPECT_TRUE(PaintedExactly(b, Span(0, -1, 0, -1))) << "round " << round;
    }
  }
}

// The pen position is the top-left corner of the glyph's cell.
TEST(BackBufferText, DrawsTheGlyphInAnEightBySixteenCellAtThePen) {
  BackBuffer b;
  b.Text("A", 100, 50);
  EXPECT_TRUE(PaintedExactly(b, GlyphAt('A', 100, 50)));
}

// A sits at 100, the space takes the cell at 108 without ink, and B lands at 116, that is 100 + 2
// * 8.
TEST(BackBufferText, PenAdvancesEightPixelsPerCharacterAndSpaceDrawsNothing) {
  BackBuffer b;
  b.Text("A B", 100, 50);
  EXPECT_TRUE(PaintedExactly(b, Union(GlyphAt('A', 100, 50), GlyphAt('B', 116, 50))));
}

TEST(BackBufferText, CharactersOutside32To127AreSkippedWithoutMovingThePen) {
  struct Case {
    const char* name;
    std::string text, same_as;
  };
  // The umlaut is two bytes, both above 127, so both are skipped; the explicit length 4 keeps the
  // embedded zero byte in the string.
  const Case cases[] = {
      {"a control code between letters", "A\001B", "AB"},
      {"code 31 and code 0 between letters", std::string("A\037\000B", 4), "AB"},
      {"bytes above 127 (a UTF-8 umlaut)", "A\303\244B", "AB"},
      {"code 128 and 255 at the start", "\200\377AB", "AB"},
      {"code 127 keeps its cell", "A\177B", "A\177B"},
      {"only skipped characters", "\001\002\344", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackBuffer got, want;
    got.Text(c.text, 40, 60);
    want.Text(c.same_as, 40, 60);
    EXPECT_TRUE(SamePicture(got, want));
  }
  // Code 127 has a glyph and takes a cell: A at 40, 127 at 48, B at 56.
  BackBuffer b;
  b.Text("A\177B", 40, 60);
  EXPECT_TRUE(PaintedExactly(b, Union(Union(GlyphAt('A', 40, 60), GlyphAt(127, 48, 60)), GlyphAt('B', 56, 60))));
}

TEST(BackBufferText, LeavesThePixelsOutsideTheGlyphUnchanged) {
  // Over white, a text that cleared its cell or drew a background would show.
  BackBuffer over_white;
  // The white rect covers columns 90..129 and rows 40..69, and the two glyph cells (100..115,
  // 50..65) lie inside it, so only the rect may show.
  over_white.FillRect(90, 40, 40, 30);
  over_white.Text("WM", 100, 50);
  EXPECT_TRUE(PaintedExactly(over_white, Span(90, 129, 40, 69)));
  // Two glyphs in one cell: the second adds its ink to the first.
  BackBuffer twice;
  twice.Text("O", 100, 50);
  twice.Text("X", 100, 50);
  EXPECT_TRUE(PaintedExactly(twice, Union(GlyphAt('O', 100, 50), GlyphAt('X', 100, 50))));
}

TEST(BackBufferText, IsClippedAtEveryEdge) {
  struct Case {
    int x, y;
  };
  // For example, at 726 four of the eight columns fall past 729, and at row 212 eight of the
  // sixteen rows fall past 219; (-100,-100) and (1000,50) are wholly off and must draw nothing.
  const Case cases[] = {{-4, 0}, {726, 0}, {0, -8}, {0, 212}, {-4, -8}, {726, 212}, {-100, -100}, {1000, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at (" << c.x << "," << c.y << ")");
    BackBuffer b;
    b.Text("H", static_cast<float>(c.x), static_cast<float>(c.y));
    EXPECT_TRUE(PaintedExactly(b, GlyphAt('H', c.x, c.y)));
  }
}

TEST(Font, HasAGlyphWithInkForEveryCodeFrom33To127AndABlankSpace) {
  EXPECT_EQ(core::GlyphOf(31), nullptr);
  EXPECT_EQ(core::GlyphOf(128), nullptr);
  EXPECT_EQ(core::GlyphOf(255), nullptr);
  EXPECT_EQ(core::GlyphOf(0), nullptr);
  // The space must exist and be blank, unlike the codes below it, which have no glyph at all.
  const std::uint8_t* space = core::GlyphOf(' ');
  ASSERT_NE(space, nullptr);
  for (int row = 0; row < core::kGlyphHeight; ++row) EXPECT_EQ(space[row], 0) << "row " << row;
  for (int c = 33; c <= 127; ++c) {
    SCOPED_TRACE(::testing::Message() << "code " << c);
    const std::uint8_t* g = core::GlyphOf(static_cast<unsigned char>(c));
    ASSERT_NE(g, nullptr);
    int ink = 0;
    // OR-ing the rows is nonzero exactly when some bit in the glyph is set.
    for (int row = 0; row < core::kGlyphHeight; ++row) ink |= g[row];
    EXPECT_NE(ink, 0);
    // A table shifted or filled twice would repeat a glyph.
    for (int d = 33; d < c; ++d)
      EXPECT_NE(
          std::string(reinterpret_cast<const char*>(g), core::kGlyphHeight),
          std::string(reinterpret_cast<const char*>(core::GlyphOf(static_cast<unsigned char>(d))), core::kGlyphHeight))
          << "same glyph as code " << d;
  }
}

TEST(Font, GlyphsSitInTheirRowsTheWayTheirShapesNeed) {
  // '_' lies below '-', which lies below '^'; '.' has its ink low in the cell.
  auto rows_with_ink = [](unsigned char c, int& top, int& bottom) {
    const std::uint8_t* g = core::GlyphOf(c);
    // With no ink, top stays above bottom.
    top = core::kGlyphHeight, bottom = -1;
    for (int row = 0; row < core::kGlyphHeight; ++row)
      if (g[row] != 0) top = std::min(top, row), bottom = std::max(bottom, row);
  };
  int caret_top, caret_bottom, dash_top, dash_bottom, under_top, under_bottom, dot_top, dot_bottom;
  rows_with_ink('^', caret_top, caret_bottom);
  rows_with_ink('-', dash_top, dash_bottom);
  rows_with_ink('_', under_top, under_bottom);
  rows_with_ink('.', dot_top, dot_bottom);
  EXPECT_LT(caret_bottom, dash_top);
  EXPECT_LT(dash_bottom, under_top);
  // With 16 rows this asks that the dot's first ink row be row 8 or lower.
  EXPECT_GE(dot_top, core::kGlyphHeight / 2);
}

// The drawing operations go to the core's picture, which Flip hands to the window.
TEST(DrawingOperations, DrawIntoTheScreenThatFlipShows) {
  // Reset gives a fresh scripted run, so earlier tests leave no window or presents behind.
  script::Reset();
  SetWindowTitle("drawing");
  ASSERT_TRUE(Graphics(730, 220, 0, 60, 0));
  int presents = 0;
  bool shown_matches = false;
  BackBuffer want;
  want.FillRect(152, 135, 99.6f, 5);
  want.Line(150, 133, 254, 133, true);
  want.Line(300, 20, 300, 60, false);
  want.Text("A\001B", 10, 10);
  // Records each present and whether its picture matches want; the first argument is not used.
  script::OnPresent([&](std::int64_t, const BackBuffer& shown) {
    ++presents;
    shown_matches = SamePicture(shown, want);
  });

  // A whole-picture rect before Cls, so the check shows that Cls clears every pixel, not just a
  // black picture that was never drawn on.
  DrawRect(0, 0, 730, 220);
  Cls();
  EXPECT_TRUE(PaintedExactly(core::Screen(), Span(0, -1, 0, -1))) << "Cls clears the whole picture";
  DrawRect(152, 135, 99.6f, 5);
  // The last argument 1 or 0 selects whether the end pixel is drawn, as Line's bool does in want.
  DrawLine(150, 133, 254, 133, 1);
  DrawLine(300, 20, 300, 60, 0);
  // The \001 is skipped without moving the pen, as in want's Text.
  DrawText("A\001B", 10, 10);
  // The drawing is already in core::Screen before any Flip.
  EXPECT_TRUE(SamePicture(core::Screen(), want));
  // A single Flip must give exactly one present, and that present must show want.
  Flip(0);
  EXPECT_EQ(presents, 1);
  EXPECT_TRUE(shown_matches);
}

}  // namespace
