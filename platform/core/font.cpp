/*
 * Looks up a character's 16 glyph rows in a 96-entry table indexed by code minus 32.
 */
#include "font.h"

namespace core {
namespace {

const std::uint8_t kGlyphs[96][kGlyphHeight] = {
#include "font_glyphs.inc"
};

}  // namespace

const std::uint8_t* GlyphOf(unsigned char c) {
  return c >= 32 && c <= 127 ? kGlyphs[c - 32] : nullptr;
}

}  // namespace core
