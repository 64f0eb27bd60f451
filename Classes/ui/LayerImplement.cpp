// Popup locking, closing and counter refresh along the parent chain.
#include "LayerImplement.h"

#include "GameTool.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace {

void setListenersPaused(engine::Node* node, bool paused) {
  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  if (paused) {
    dispatcher->pauseEventListenersForTarget(node, true);
  } else {
    dispatcher->resumeEventListenersForTarget(node, true);
  }
}

}  // namespace

// A null opener means a screen with no parent: nothing is locked, and removeOnNext() later has
// nothing to unlock.
void LayerImplement::attachParent(LayerImplement* opener, bool deferred) {
  if (!opener) return;
  parent = opener;
  parent->lockInput(deferred);
}

void LayerImplement::lockInput(bool deferred) {
  // Counted before either branch, so a decision already pending sees this lock and does not resume
  // the listeners.
  lockCount += 1;
  if (deferred) {
    checkLock();
  } else {
    setListenersPaused(self(), true);
  }
}

// Input is not resumed here, because another popup may still hold a lock.
void LayerImplement::unlockInput() {
  lockCount -= 1;
  checkLock();
}

void LayerImplement::checkLock() {
  engine::Node* node = self();
  // One pending decision is enough, as it reads lockCount when it runs. A popup that closes while
  // another opens takes the count 1, 0, 1 and ends in a single pause.
  if (node->getActionByTag(kLockDecisionTag)) return;
  engine::Action* decision =
      engine::CallFunc::create([this, node] { setListenersPaused(node, lockCount > 0); });
  decision->setTag(kLockDecisionTag);
  node->runAction(decision);
}

bool LayerImplement::takeDecision() {
  // The added one keeps frame 0 apart from the initial decisionFrame of 0; without it a press in
  // frame 0 would be refused.
  const unsigned long frame = engine::Director::getInstance()->getTotalFrames() + 1;
  if (closing || decisionFrame == frame) return false;
  decisionFrame = frame;
  return true;
}

void LayerImplement::removeOnNext() {
  // Set at once, so takeDecision() refuses presses while the removal is still waiting to run.
  closing = true;
  engine::Node* node = self();
  // The call-back runs while the parent still counts this popup's lock. The removal comes last
  // because the steps before it use this object.
  node->runAction(engine::Sequence::create({engine::CallFunc::create([this] {
                                              if (overFunc) overFunc();
                                              if (parent) {
                                                parent->unlockInput();
                                                parent = nullptr;
                                              }
                                            }),
                                            engine::RemoveSelf::create(true)}));
}

void LayerImplement::createBlackMask(int opacity) {
  engine::ui::Layout* mask = engine::ui::Layout::create();
  mask->setContentSize(GameTool::getDesignSize());
  mask->setTouchEnabled(true);
  mask->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
  mask->setBackGroundColor(engine::Color3B(0, 0, 0));
  // Only the low eight bits count: 255 stays 255, but 256 becomes 0.
  mask->setBackGroundColorOpacity(static_cast<std::uint8_t>(opacity & 0xFF));
  self()->addChild(mask, -100);
}

// Each layer refreshes its own label and passes the call up, until a layer without a parent ends
// the chain.
void LayerImplement::goldNumUpdate() {
  if (goldLabel) goldLabel->setString(PlayerData::getInstance()->getDataString(SaveKey::kGold));
  if (parent) parent->goldNumUpdate();
}

void LayerImplement::itemNumUpdate() {
  for (int i = 0; i < 3; ++i) {
    if (itemLabels[i])
      itemLabels[i]->setString(PlayerData::getInstance()->getDataString(SaveKey::itemCount(i)));
  }
  if (parent) parent->itemNumUpdate();
}

// The base version has no texts to rebuild, so it only passes the call on; an override has to do
// that too.
void LayerImplement::languageChanged() {
  if (parent) parent->languageChanged();
}
