// Frame animations: a list of sprite frames shown in turn, and the action that plays one on a sprite.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Action.h"

namespace engine {

class SpriteFrame;

class Animation : public Ref {
 public:
  // From frames (retained) with `delayPerUnit` seconds each, played `loops` times. Autoreleased.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                           unsigned loops = 1);
  // From names in the sprite-frame cache; unknown names are logged and skipped.
  static Animation* createWithSpriteFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                               unsigned loops = 1);
  static Animation* create();
  ~Animation() override;

  // Appends `frame` (retained) as one more unit of delay.
  void addSpriteFrame(SpriteFrame* frame);
  // Adds a cached frame by name; an unknown name is logged and skipped.
  void addSpriteFrameWithName(const std::string& name);
  const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
  void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
  float getDelayPerUnit() const { return delayPerUnit_; }
  void setLoops(unsigned loops) { loops_ = loops; }
  unsigned getLoops() const { return loops_; }
  // Puts the sprite's first frame back when the animation ends.
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
  // Length of one loop in seconds.
  float getDuration() const { return delayPerUnit_ * float(frames_.size()); }

 private:
  Animation() = default;
  std::vector<SpriteFrame*> frames_;  // retained
  float delayPerUnit_ = 0;
  unsigned loops_ = 1;
  bool restoreOriginalFrame_ = false;
};

// Shows the animation's frames on the target sprite over loops x frames x delay seconds.
class Animate : public ActionInterval {
 public:
  // Retains the animation. Null for a null animation.
  static Animate* create(Animation* animation);
  ~Animate() override;
  Animate* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Animation* getAnimation() const { return animation_; }

 private:
  Animate() = default;
  Animation* animation_ = nullptr;        // retained
  SpriteFrame* originalFrame_ = nullptr;  // retained while running
  int shownIndex_ = -1;
};

}  // namespace engine
