/*
 * Builds a card with a label inside and hands it to the running scene, where a chain of actions
 * fades and removes it. No pointer to the card is kept between calls: show finds an earlier one by
 * its node name.
 */
#include "Toast.h"

#include <algorithm>

#include "GameTool.h"
#include "RoundedCard.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"

namespace Toast {
namespace {

constexpr float kFontSize = 30.0f;
constexpr float kMaxTextWidth = 560.0f;
constexpr float kPadding = 28.0f;
constexpr float kCentreY = 190.0f;  // points above the bottom edge

}  // namespace

void show(const std::string& message) {
  engine::logInfo("toast", "%s", message.c_str());
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene || message.empty()) return;
  if (engine::Node* shown = scene->getChildByName(kNodeName)) shown->removeFromParentAndCleanup(true);

  engine::Label* text = engine::Label::createWithSystemFont(message, "Arial", kFontSize, engine::Size::ZERO,
                                                            engine::TextHAlignment::CENTER);
  if (!text) return;
  if (text->getContentSize().width > kMaxTextWidth) text->setMaxLineWidth(kMaxTextWidth);
  text->setTextColor(engine::Color4B(255, 255, 255, 255));
  // Read after the width limit is set, since wrapping changes the size. The padding applies in
  // full at each side but by half above and below: a text of 400 by 36 gives a card of 456 by 64.
  const engine::Size textSize = text->getContentSize();
  const engine::Size cardSize(textSize.width + 2 * kPadding, textSize.height + kPadding);

  // Plain nodes with no listener: the card never takes a touch meant for the screen below it.
  engine::Node* card = createRoundedCard(cardSize, 24.0f, engine::Color4F(0.1f, 0.1f, 0.12f, 0.85f));
  card->setName(kNodeName);
  // Passes the card's opacity on to the label, so the fade takes the text with it.
  card->setCascadeOpacityEnabled(true);
  card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  card->setPosition(GameTool::getDesignSize().width * 0.5f, kCentreY);
  text->setPosition(cardSize.width * 0.5f, cardSize.height * 0.5f);
  card->addChild(text);
  scene->addChild(card, kZOrder);
  // The steps run one after another, so the card is gone after 2 + 0.4 = 2.4 seconds.
  card->runAction(engine::Sequence::create({engine::DelayTime::create(kShowSeconds), engine::FadeOut::create(kFadeSeconds),
                                            engine::RemoveSelf::create(true)}));
}

}  // namespace Toast
