// Frame animations and the action that steps a sprite through them.
#include "engine/render/Animation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

// The result is autoreleased: a caller that keeps it beyond the current pool must retain it, as
// Animate does.
Animation* Animation::create() {
  auto* animation = new Animation();
  animation->autorelease();
  return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
  Animation* animation = create();
  for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
  animation->delayPerUnit_ = delayPerUnit;
  animation->loops_ = loops;
  return animation;
}

Animation* Animation::createWithSpriteFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                                 unsigned loops) {
  Animation* animation = create();
  // Unknown names are logged and left out, so the animation may end up with fewer frames than
  // names.
  for (const std::string& name : names) animation->addSpriteFrameWithName(name);
  animation->delayPerUnit_ = delayPerUnit;
  animation->loops_ = loops;
  return animation;
}

Animation::~Animation() {
  for (SpriteFrame* frame : frames_) frame->release();
}

// Each stored frame holds one reference, given back in the destructor. Null is ignored, so update
// never meets a null frame.
void Animation::addSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  frame->retain();
  frames_.push_back(frame);
}

void Animation::addSpriteFrameWithName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!frame) {
    logError("render", "animation skips unknown sprite frame '%s'", name.c_str());
    return;
  }
  addSpriteFrame(frame);
}

Animate* Animate::create(Animation* animation) {
  if (!animation) return nullptr;
  auto* action = new Animate();
  animation->retain();
  action->animation_ = animation;
  // The action spans all loops, and a loop count of 0 plays once, matching the count in update.
  action->initWithDuration(animation->getDuration() * float(std::max(1u, animation->getLoops())));
  action->autorelease();
  return action;
}

Animate::~Animate() {
  if (originalFrame_) originalFrame_->release();
  if (animation_) animation_->release();
}

// The copy shares the same Animation rather than duplicating its frames, and starts with no
// remembered frame of its own.
Animate* Animate::clone() const { return create(animation_); }

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No real index is -1, so the first update always sets a frame, even when the action is started
  // again.
  shownIndex_ = -1;
  if (originalFrame_) originalFrame_->release();
  originalFrame_ = nullptr;
  if (auto* sprite = dynamic_cast<Sprite*>(target)) {
    originalFrame_ = sprite->getSpriteFrame();
    // Retained so that the frame outlives its replacement on the sprite and stop can put it back.
    if (originalFrame_) originalFrame_->retain();
  }
}

void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  const auto& frames = animation_->getFrames();
  if (!sprite || frames.empty()) return;
  int count = int(frames.size());
  int total = count * int(std::max(1u, animation_->getLoops()));
  // Maps progress onto the frames of all loops laid end to end. With 4 frames and 2 loops, t = 0.6
  // gives step 4, frame 0 of the second loop; t = 1 would give 8 and is clamped to 7, the last
  // frame.
  int step = std::min(total - 1, std::max(0, int(t * float(total))));
  int index = step % count;
  // The sprite is touched only when the frame changes, not on every tick.
  if (index != shownIndex_) {
    sprite->setSpriteFrame(frames[size_t(index)]);
    shownIndex_ = index;
  }
}

void Animate::stop() {
  // The restore needs target_, so it runs before the base class's stop.
  if (animation_->getRestoreOriginalFrame() && originalFrame_) {
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(originalFrame_);
  }
  ActionInterval::stop();
}

}  // namespace engine
