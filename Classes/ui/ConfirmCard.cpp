/*
 * Puts a modal question with two drawn buttons over the running scene and settles it once. show()
 * clears a card still up, stores the call-back and the back-key rule, has build() draw the panel
 * and register the touch and key listeners, then hands the card to the scene. Both listeners end
 * in answer(), which takes the card down before it runs the call-back.
 */
#include "ConfirmCard.h"

#include "GameTool.h"
#include "RoundedCard.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"

namespace {

constexpr float kCardWidth = 560.0f;
constexpr float kCardHeight = 300.0f;
constexpr float kButtonWidth = 220.0f;
constexpr float kButtonHeight = 84.0f;

engine::Label* createWords(const std::string& text, float size, float width) {
  engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", size, engine::Size(width, 0),
                                                             engine::TextHAlignment::CENTER);
  if (label) label->setTextColor(engine::Color4B(255, 255, 255, 255));
  return label;
}

// A drawn button: a rounded panel with its word in the middle, over `area` of `parent`.
void addButton(engine::Node* parent, const engine::Rect& area, const std::string& word,
               const engine::Color4F& fill) {
  // The word is a child of the panel, so its position counts from the panel's corner: a 220 by 84
  // button centres it at (110, 42).
  engine::Node* panel = createRoundedCard(area.size, 20.0f, fill);
  panel->setPosition(area.origin);
  parent->addChild(panel, 2);
  if (engine::Label* label = createWords(word, 32.0f, area.size.width)) {
    label->setPosition(area.size.width * 0.5f, area.size.height * 0.5f);
    panel->addChild(label);
  }
}

}  // namespace

ConfirmCard* ConfirmCard::show(const Words& words, bool backConfirms,
                               const std::function<void()>& onConfirm) {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return nullptr;
  // A replaced card leaves without passing through answer(), so its call-back does not run.
  if (engine::Node* shown = scene->getChildByName(kNodeName)) shown->removeFromParentAndCleanup(true);
  auto* card = new ConfirmCard();
  card->autorelease();
  card->setName(kNodeName);
  card->onConfirm_ = onConfirm;
  card->backConfirms_ = backConfirms;
  card->build(words);
  scene->addChild(card, kZOrder);
  return card;
}

void ConfirmCard::build(const Words& words) {
  const engine::Size design = GameTool::getDesignSize();
  setContentSize(design);
  addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 120), design.width, design.height), 0);

  const engine::Vec2 origin((design.width - kCardWidth) * 0.5f, (design.height - kCardHeight) * 0.5f);
  engine::Node* panel = createRoundedCard(engine::Size(kCardWidth, kCardHeight), 28.0f,
                                          engine::Color4F(0.12f, 0.14f, 0.2f, 0.95f));
  panel->setPosition(origin);
  addChild(panel, 1);
  if (engine::Label* question = createWords(words.question, 34.0f, kCardWidth - 60.0f)) {
    question->setPosition(origin + engine::Vec2(kCardWidth * 0.5f, kCardHeight - 90.0f));
    addChild(question, 2);
  }
  const float buttonsY = origin.y + 40.0f;
  // (560 - 2 * 220) / 3 leaves 40 points left of, between and right of the buttons, so they start
  // 40 and 300 points from the panel's left edge.
  const float gap = (kCardWidth - 2 * kButtonWidth) / 3.0f;
  // confirmArea_ both places its drawn button and decides the hit in onTouchEnded. dismissArea_
  // only places its button, since a touch ending anywhere outside confirmArea_ dismisses.
  dismissArea_ = engine::Rect(origin.x + gap, buttonsY, kButtonWidth, kButtonHeight);
  confirmArea_ = engine::Rect(origin.x + 2 * gap + kButtonWidth, buttonsY, kButtonWidth, kButtonHeight);
  addButton(this, dismissArea_, words.dismiss, engine::Color4F(0.35f, 0.37f, 0.42f, 1.0f));
  addButton(this, confirmArea_, words.confirm, engine::Color4F(0.93f, 0.45f, 0.12f, 1.0f));

  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  auto* touches = engine::EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  // Claiming each touch at its start brings its end to this listener, and swallowing keeps it from
  // the listeners below.
  touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
    // Where the touch ends decides the answer, not where it began.
    answer(confirmArea_.containsPoint(convertTouchToNodeSpace(touch)));
  };
  dispatcher->addEventListenerWithSceneGraphPriority(touches, this);

  auto* keys = engine::EventListenerKeyboard::create();
  // The press is stopped as well as the release, so listeners further down see neither half of the
  // key.
  keys->onKeyPressed = [](engine::KeyCode, engine::Event* event) { event->stopPropagation(); };
  keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
    event->stopPropagation();
    answer(key == engine::KeyCode::Back && backConfirms_);
  };
  dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

void ConfirmCard::answer(bool confirmed) {
  // A touch and a key may both arrive before the card is gone; only the first one counts.
  if (answered_) return;
  answered_ = true;
  GameTool::checkToPlaySound("button", false);
  // Copied out of the card first, so the call does not depend on the card's own member after the
  // removal. It stays empty on a dismissal.
  const std::function<void()> confirm = confirmed ? onConfirm_ : nullptr;
  // The card goes at once; the dispatcher keeps it alive until this touch or key is handled.
  removeFromParentAndCleanup(true);
  // Runs with the card already out of the scene, so a call-back that calls show() again does not
  // find this card there.
  if (confirm) confirm();
}
