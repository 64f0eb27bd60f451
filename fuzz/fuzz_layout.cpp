// Layout text (.csb): parsed, built into nodes, shown for a frame and dropped.
#include <vector>

#include "FuzzSupport.h"
#include "engine/engine.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UI.h"

namespace {

engine::Scene* gScene = nullptr;

// A plain picture cached as the frame `name`, so layouts naming it build real sprites.
void addFrame(const char* name, int width, int height) {
  std::vector<std::uint8_t> rgba(size_t(width) * size_t(height) * 4, 255);
  engine::Texture2D* texture = engine::Texture2D::createWithPixels(rgba.data(), width, height);
  engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame::createWithTexture(texture),
                                                          name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpEnvironment();
  engine::View* view = engine::View::createWithFrameSize(engine::Size(750, 1334));
  view->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ShowAll);
  gScene = fuzz::runScene(view);
  for (const char* name : {"bk.png", "btn.png", "box.png", "tick.png", "a.png"}) addFrame(name, 40, 30);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Node* root = engine::ui::LayoutLoader::createNodeFromString(fuzz::asText(data, size), "fuzz.csb");
  gScene->addChild(root);
  engine::ui::LayoutLoader::findNodeByName(root, "a");
  engine::Director::getInstance()->tick();
  root->removeFromParent();
  return 0;
}
