/*
 * Plays the movements of one armature. Starting a movement picks the keyframes for each bone and,
 * when blending, records the current poses; each update then moves time on and applyPose() sets
 * every bone. Time is counted in frames of the data's frame rate, first through the blend and then
 * through the movement itself. Callbacks may start or stop movements, so a generation counter
 * tells update() when its state has been replaced.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/core/Log.h"

namespace engine {

ArmatureAnimation::ArmatureAnimation(Armature* armature) : armature_(armature) {}

const MovementData* ArmatureAnimation::movement() const {
  const auto& data = armature_->getArmatureData();
  if (!data || movementIndex_ < 0 || movementIndex_ >= int(data->movements.size())) return nullptr;
  return &data->movements[size_t(movementIndex_)];
}

int ArmatureAnimation::getMovementCount() const {
  const auto& data = armature_->getArmatureData();
  return data ? int(data->movements.size()) : 0;
}

std::string ArmatureAnimation::getCurrentMovementID() const {
  const MovementData* m = movement();
  return m ? m->name : std::string();
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
  if (index < 0 || index >= getMovementCount()) {
    logWarn("armature", "armature '%s' has no animation %d", armature_->getName().c_str(), index);
    return;
  }
  ++generation_;
  movementIndex_ = index;
  const MovementData& m = *movement();
  const std::vector<Bone*>& bones = armature_->getBones();

  // One entry per bone in bone order, null for a bone this movement doesn't move. The pointers
  // lead into the armature's data, so they hold only as long as that does.
  boneKeys_.assign(bones.size(), nullptr);
  for (size_t i = 0; i < bones.size(); ++i) {
    auto keys = m.keyframes.find(bones[i]->getName());
    if (keys != m.keyframes.end()) boneKeys_[i] = &keys->second;
  }
  // A negative durationTo takes the movement's own blend; 0 jumps straight to the first pose.
  blendFrames_ = durationTo < 0 ? m.blend : durationTo;
  blendElapsed_ = 0;
  blendFrom_.clear();
  if (blendFrames_ > 0) {
    for (Bone* bone : bones) blendFrom_.push_back(bone->getPose());
  }
  // A negative loop takes the movement's own setting, 0 plays once and a positive value repeats.
  loop_ = loop < 0 ? m.loop : loop > 0;
  frame_ = 0;
  playing_ = true;
  paused_ = false;
  complete_ = false;
  // START waits for the next running update(), so a callback set just after this call still gets
  // it.
  startPending_ = true;
  applyPose();
}

void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
  const auto& data = armature_->getArmatureData();
  int index = data ? data->findMovement(name) : -1;
  if (index < 0) {
    logWarn("armature", "armature '%s' has no animation '%s'", armature_->getName().c_str(), name.c_str());
    return;
  }
  playWithIndex(index, durationTo, loop);
}

void ArmatureAnimation::setSpeedScale(float scale) { speedScale_ = std::max(0.0f, scale); }

void ArmatureAnimation::pause() { paused_ = true; }

void ArmatureAnimation::resume() { paused_ = false; }

void ArmatureAnimation::stop() {
  // Counts as a change for fire(), so stopping inside a callback ends the update that called it.
  // The bones keep their last pose.
  ++generation_;
  playing_ = false;
  blendFrames_ = 0;
  startPending_ = false;
}

// Returns false when the callback started or stopped a movement; the caller must then leave the
// new state alone.
bool ArmatureAnimation::fire(MovementEventType type) {
  if (!callback_) return true;
  unsigned before = generation_;
  // The callback may remove the armature; it stays alive until the end of the frame.
  armature_->retain();
  std::string id = getCurrentMovementID();
  callback_(armature_, type, id);
  armature_->autorelease();
  return generation_ == before;
}

void ArmatureAnimation::update(float dt) {
  const MovementData* m = movement();
  if (!m || !playing_ || paused_) return;
  if (startPending_) {
    startPending_ = false;
    if (!fire(MovementEventType::START)) return;
  }
  float frames = dt * armature_->getArmatureData()->frameRate * speedScale_ * m->speed;

  if (blendFrames_ > 0) {
    blendElapsed_ += frames;
    if (blendElapsed_ < float(blendFrames_)) {
      applyPose();
      return;
    }
    // Time left over from the blend goes into the movement: with a blend of 6, an elapsed 8 leaves
    // 2 frames.
    frames = blendElapsed_ - float(blendFrames_);
    blendFrames_ = 0;
  }

  frame_ += frames;
  float duration = float(m->duration);
  if (frame_ < duration) {
    applyPose();
    return;
  }
  if (loop_) {
    // A movement of no length holds its pose without events.
    // A step too long to count (frame rate times speed beyond a float) starts the loop again.
    frame_ = duration > 0 && std::isfinite(frame_) ? std::fmod(frame_, duration) : 0;
    applyPose();
    // One step sends one event however many loops it spans: at duration 30, frame 95 becomes 5.
    if (duration > 0) fire(MovementEventType::LOOP_COMPLETE);
    return;
  }
  frame_ = duration;
  // The end state is set before the event, so a callback that plays the next movement isn't
  // overwritten.
  playing_ = false;
  complete_ = true;
  applyPose();
  fire(MovementEventType::COMPLETE);
}

void ArmatureAnimation::applyPose() {
  const std::vector<Bone*>& bones = armature_->getBones();
  bool blending = blendFrames_ > 0 && blendFrom_.size() == bones.size();
  float t = blending ? blendElapsed_ / float(blendFrames_) : 1;
  for (size_t i = 0; i < bones.size(); ++i) {
    const BonePose& rest = bones[i]->getBoneData().rest;
    // During a blend frame_ is still 0, so the target is the movement's opening pose.
    BonePose target = boneKeys_[i] ? sampleKeyframes(*boneKeys_[i], frame_, rest) : rest;
    bones[i]->setPose(blending ? mixPoses(blendFrom_[i], target, t) : target);
  }
}

}  // namespace engine
