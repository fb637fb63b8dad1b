// The built-in font: 96 glyphs of 8x16 pixels for the codes 32..127, one
// byte a row, bit 7 the leftmost pixel.
#pragma once

#include <cstdint>

namespace core {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

// The 16 rows of the glyph for code c, or nullptr when c lies outside 32..127.
const std::uint8_t* GlyphOf(unsigned char c);

}  // namespace core
