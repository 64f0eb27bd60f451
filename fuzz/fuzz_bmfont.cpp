// Bitmap-font text (.fnt): parsed, then drawn as a label whose text is the input itself, so glyph
// rectangles, pages and kerning from the file all reach the drawing.
#include "FuzzSupport.h"
#include "engine/engine.h"
#include "engine/render/BMFont.h"
#include "engine/render/Label.h"

namespace {
engine::Scene* gScene = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpEnvironment();
  // The page picture the seed fonts name, smaller than their glyph rectangles reach.
  fuzz::writeScratchPng("font/numtext.png", 64, 48);
  gScene = fuzz::runScene(engine::View::createWithFrameSize(engine::Size(320, 480)));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::asText(data, size);
  engine::utf8ToUtf32(text);
  if (!engine::BMFont::parse(text, "fuzz.fnt", "font/")) return 0;
  fuzz::writeScratchFile("font/fuzz.fnt", text);
  engine::BMFont::clearCache();
  engine::Label* label = engine::Label::createWithBMFont("font/fuzz.fnt", text.substr(0, 200));
  if (label) {
    label->setPosition(engine::Vec2(10, 240));
    gScene->addChild(label);
    engine::Director::getInstance()->tick();
    label->removeFromParent();
  }
  return 0;
}
