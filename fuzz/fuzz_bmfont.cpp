// Bitmap-font text (.fnt) and the UTF-8 decoding of the texts drawn with it.
#include "FuzzSupport.h"
#include "engine/render/BMFont.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::asText(data, size);
  auto font = engine::BMFont::parse(text, "fuzz.fnt", "font/");
  const std::u32string codePoints = engine::utf8ToUtf32(text);
  if (!font) return 0;
  char32_t previous = 0;
  for (char32_t codePoint : codePoints) {
    font->getGlyph(codePoint);
    font->getKerning(previous, codePoint);
    previous = codePoint;
  }
  return 0;
}
