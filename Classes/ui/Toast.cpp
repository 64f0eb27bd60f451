#include "Toast.h"

#include <algorithm>
#include <vector>

#include "GameTool.h"
#include "RoundedCard.h"
#include "ToastText.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"

namespace Toast {
namespace {

constexpr float kFontSize = 30.0f;
constexpr float kMaxTextWidth = 560.0f;
constexpr float kPadding = 28.0f;
constexpr float kCentreY = 190.0f;  // points above the bottom edge, where the card goes when clear
constexpr float kRiseStep = 20.0f;
constexpr float kClearance = 8.0f;  // points kept between the card and what it stays clear of

// World boxes of the shown buttons and of the marked areas.
void collectKeepClear(engine::Node* node, std::vector<engine::Rect>& boxes) {
  if (!node->isVisible()) return;
  const bool button =
      dynamic_cast<const engine::ui::Button*>(node) || dynamic_cast<const engine::ui::CheckBox*>(node);
  if (button || node->getName() == kKeepClearName) {
    const engine::Size size = node->getContentSize();
    boxes.push_back(node->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height)));
  }
  for (engine::Node* child : node->getChildren()) collectKeepClear(child, boxes);
}

// The lowest centre height from kCentreY up where a card of `size` touches none of `boxes`;
// kCentreY when none is clear.
float clearCentreY(const engine::Size& size, const std::vector<engine::Rect>& boxes) {
  const engine::Size design = GameTool::getDesignSize();
  for (float y = kCentreY; y + size.height * 0.5f <= design.height; y += kRiseStep) {
    const engine::Rect card(design.width * 0.5f - size.width * 0.5f - kClearance,
                            y - size.height * 0.5f - kClearance, size.width + 2 * kClearance,
                            size.height + 2 * kClearance);
    if (std::none_of(boxes.begin(), boxes.end(),
                     [&](const engine::Rect& box) { return box.intersectsRect(card); }))
      return y;
  }
  return kCentreY;
}

float textWidth(const std::string& text) {
  engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", kFontSize);
  return label ? label->getContentSize().width : 0.0f;
}

}  // namespace

void show(const std::string& message) {
  engine::logInfo("toast", "%s", message.c_str());
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene || message.empty()) return;
  if (engine::Node* shown = scene->getChildByName(kNodeName)) shown->removeFromParentAndCleanup(true);

  const std::string fitted = ToastText::shortenLongWords(message, kMaxTextWidth, textWidth);
  engine::Label* text = engine::Label::createWithSystemFont(fitted, "Arial", kFontSize, engine::Size::ZERO,
                                                            engine::TextHAlignment::CENTER);
  if (!text) return;
  if (text->getContentSize().width > kMaxTextWidth) text->setMaxLineWidth(kMaxTextWidth);
  text->setTextColor(engine::Color4B(255, 255, 255, 255));
  const engine::Size textSize = text->getContentSize();
  const engine::Size cardSize(textSize.width + 2 * kPadding, textSize.height + kPadding);

  // Plain nodes with no listener: the card never takes a touch meant for the screen below it.
  engine::Node* card = createRoundedCard(cardSize, 24.0f, engine::Color4F(0.1f, 0.1f, 0.12f, 0.85f));
  card->setName(kNodeName);
  card->setCascadeOpacityEnabled(true);
  card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  std::vector<engine::Rect> keepClear;
  collectKeepClear(scene, keepClear);
  card->setPosition(GameTool::getDesignSize().width * 0.5f, clearCentreY(cardSize, keepClear));
  text->setPosition(cardSize.width * 0.5f, cardSize.height * 0.5f);
  card->addChild(text);
  scene->addChild(card, kZOrder);
  card->runAction(
      engine::Sequence::create({engine::DelayTime::create(kShowSeconds),
                                engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create(true)}));
}

}  // namespace Toast
