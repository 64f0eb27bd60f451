// The counters are measured with the engine's own bitmap-font labels and the layouts as the
// engine loads them, in design points.
#include "CounterFit.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "TaskTextBoxes.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The widest number each counter font is given on the screens: gold held and won, item counts
// and prices, scores, the clock's pairs.
const std::map<std::string, std::string> kWidest = {
    {"res/font/goldtext.fnt", "99999"},
    {"res/font/numtext.fnt", "99"},
    {"res/font/scoretext.fnt", "9999"},
    {"res/font/timetext.fnt", "00"},
};

struct Area {
  float left, bottom, right, top;
  bool overlaps(const Area& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
  bool inside(const Area& o) const {
    return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top;
  }
};

Area worldBox(Node* node) {
  const Size size = node->getContentSize();
  const Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
  const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool isPicture(Node* node) {
  return dynamic_cast<Sprite*>(node) || dynamic_cast<ui::ImageView*>(node) || dynamic_cast<ui::Button*>(node);
}

// Visible nodes in drawing order (a parent before its children).
void drawingOrder(Node* node, std::vector<Node*>& out) {
  if (!node->isVisible()) return;
  out.push_back(node);
  for (Node* child : node->getChildren()) drawingOrder(child, out);
}

std::string describe(const Area& b) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)-(%.0f, %.0f)", b.left, b.bottom, b.right, b.top);
  return text;
}

void checkLayout(const std::string& file, std::vector<std::string>& problems) {
  RefPtr<Node> root(ui::LayoutLoader::createNode(file));
  if (!root) {
    problems.push_back(file + " does not load");
    return;
  }
  std::vector<Node*> order;
  drawingOrder(root.get(), order);
  for (Node* node : order) {
    auto* counter = dynamic_cast<ui::TextBMFont*>(node);
    Node* holder = counter ? counter->getParent() : nullptr;
    if (!holder || !isPicture(holder)) continue;
    auto widest = kWidest.find(counter->getFntFile());
    if (widest != kWidest.end()) counter->setString(widest->second);
    const Area box = worldBox(counter);
    const Area room = worldBox(holder);
    const Vec2 at = counter->getParent()->convertToWorldSpace(counter->getPosition());
    const std::string what =
        file + ": \"" + counter->getName() + "\" showing \"" + counter->getString() + "\" " + describe(box);
    // A counter placed on its picture must stay on it; one placed beside it only must stay clear.
    if (at.x >= room.left && at.x <= room.right && at.y >= room.bottom && at.y <= room.top &&
        !box.inside(room)) {
      problems.push_back(what + " leaves its picture \"" + holder->getName() + "\" " + describe(room));
    }
    // A picture drawn later hides the counter; one drawn before shows through it, unless the
    // counter's picture lies wholly on it (a card it stands on).
    const size_t holderAt = size_t(std::find(order.begin(), order.end(), holder) - order.begin());
    for (size_t k = 0; k < order.size(); ++k) {
      Node* other = order[k];
      if (k < holderAt && room.inside(worldBox(other))) continue;
      bool related = false;
      for (Node* up = other; up && !related; up = up->getParent()) related = up == counter;
      for (Node* up = holder; up && !related; up = up->getParent()) related = up == other;
      if (related || !isPicture(other) || !worldBox(other).overlaps(box)) continue;
      problems.push_back(what + " meets \"" + other->getName() + "\" " + describe(worldBox(other)));
    }
  }
}

}  // namespace

std::vector<std::string> checkCounters(const std::string& resRoot, int largestCount) {
  std::vector<std::string> problems;
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"gametex.plist", "task/tasktex.plist", "task/rewardtex.plist"}) {
    if (!frames->addSpriteFramesWithFile(sheet))
      problems.push_back(std::string("sheet ") + sheet + " does not load");
  }
  std::vector<std::string> layouts;
  for (const auto& entry : std::filesystem::directory_iterator(resRoot + "/res")) {
    if (entry.path().extension() == ".csb") layouts.push_back("res/" + entry.path().filename().string());
  }
  std::sort(layouts.begin(), layouts.end());
  for (const std::string& file : layouts) checkLayout(file, problems);

  // The task count on its icon frame, at the widest number with as many digits as the largest
  // count a level asks for (a best score may pass its target a little).
  using namespace TaskTextBoxes;
  SpriteFrame* frame = frames->getSpriteFrameByName(kCounterFrame);
  RefPtr<Label> count;
  for (char digit = '0'; digit <= '9'; ++digit) {
    RefPtr<Label> shown(
        Label::createWithBMFont(kCounterFont, std::string(std::to_string(largestCount).size(), digit)));
    if (shown && (!count || shown->getContentSize().width > count->getContentSize().width)) count = shown;
  }
  if (!frame || !count) {
    problems.push_back(std::string("the task count needs ") + kCounterFrame + " and " + kCounterFont);
    return problems;
  }
  const Size size = count->getContentSize();
  const Area box{kCounterX - size.width * kCounterScale / 2, kCounterY - size.height * kCounterScale / 2,
                 kCounterX + size.width * kCounterScale / 2, kCounterY + size.height * kCounterScale / 2};
  const Area room{0, 0, frame->getOriginalSize().width, frame->getOriginalSize().height};
  if (!box.inside(room)) {
    problems.push_back("the task count \"" + count->getString() + "\" " + describe(box) +
                       " leaves its frame " + kCounterFrame + " " + describe(room));
  }
  return problems;
}
