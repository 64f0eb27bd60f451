/*
 * Builds a tree of nodes from loaded armature data: an armature makes its bones, and each bone
 * makes one sprite for every display it can load, showing at most one at a time. Bones hang under
 * the armature or under a bone made earlier, so the data must list parents first. Once the
 * armature has entered the scene, its scheduled update hands the elapsed time to its animation.
 */
#include "engine/armature/Armature.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace engine {

// --- Bone ---

Bone* Bone::create(const BoneData& data) {
  auto* bone = new Bone();
  if (!bone->initWithData(data)) {
    delete bone;
    return nullptr;
  }
  bone->autorelease();
  return bone;
}

bool Bone::initWithData(const BoneData& data) {
  if (!Node::init()) return false;
  data_ = data;
  setName(data.name);
  for (const DisplayData& display : data.displays) {
    Sprite* sprite = display.kind == DisplayData::Kind::Frame
                         ? Sprite::createWithSpriteFrameName(display.name)
                         : Sprite::create(display.name);
    if (sprite) {
      sprite->setPosition(display.x, display.y);
      sprite->setRotation(display.rotation);
      sprite->setScale(display.scaleX, display.scaleY);
      sprite->setVisible(false);
      addChild(sprite);
    }
    // A sprite that could not be made still takes its slot as null, so display indices keep
    // matching the data's list.
    displays_.push_back(sprite);
  }
  // Nothing is visible yet, so the shown index starts at -1; otherwise setPose could take the rest
  // display for already shown and leave it hidden.
  pose_.display = -1;
  setPose(data.rest);
  return true;
}

void Bone::setPose(const BonePose& pose) {
  setPosition(pose.x, pose.y);
  setRotation(pose.rotation);
  setScale(pose.scaleX, pose.scaleY);
  // Clamped before rounding, so 300 becomes 255 instead of wrapping around in eight bits.
  setOpacity(std::uint8_t(std::lround(std::min(255.0f, std::max(0.0f, pose.opacity)))));
  // The index on screen must survive the copy, because changeDisplayWithIndex compares against it
  // to know which sprite to hide and returns early when the two are equal.
  int shown = pose_.display;
  pose_ = pose;
  pose_.display = shown;
  changeDisplayWithIndex(pose.display);
}

void Bone::changeDisplayWithIndex(int index) {
  // Any index outside the list means no display, so the current sprite is hidden and none replaces
  // it.
  if (index < 0 || index >= int(displays_.size())) index = -1;
  if (index == pose_.display) return;
  if (Sprite* old = getDisplaySprite(pose_.display)) old->setVisible(false);
  if (Sprite* shown = getDisplaySprite(index)) shown->setVisible(true);
  pose_.display = index;
}

Sprite* Bone::getDisplaySprite(int index) const {
  return index >= 0 && index < int(displays_.size()) ? displays_[size_t(index)] : nullptr;
}

// --- Armature ---

Armature* Armature::create(const std::string& name) {
  auto* armature = new Armature();
  if (!armature->initWithName(name)) {
    delete armature;
    return nullptr;
  }
  armature->autorelease();
  return armature;
}

Armature::~Armature() = default;

bool Armature::initWithName(const std::string& name) {
  if (!Node::init()) return false;
  setName(name);
  animation_ = std::make_unique<ArmatureAnimation>(this);
  data_ = ArmatureDataManager::getInstance()->getArmatureData(name);
  if (!data_) {
    logError("armature", "no armature named '%s' is loaded", name.c_str());
    // An unknown name is logged but still gives an armature, with no bones, so a non-null result
    // does not prove the data was found.
    return true;
  }
  for (const BoneData& boneData : data_->bones) {
    Bone* bone = Bone::create(boneData);
    // getBone searches only the bones added so far; parseArmatureData refuses a file that lists a
    // bone before its parent.
    Node* parent = boneData.parent.empty() ? static_cast<Node*>(this) : getBone(boneData.parent);
    parent->addChild(bone, boneData.z);
    bones_.push_back(bone);
  }
  return true;
}

void Armature::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

Bone* Armature::getBone(const std::string& name) const {
  for (Bone* bone : bones_) {
    if (bone->getName() == name) return bone;
  }
  return nullptr;
}

void Armature::update(float dt) { animation_->update(dt); }

}  // namespace engine
