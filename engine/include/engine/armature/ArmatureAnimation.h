// Plays an armature's movements frame by frame: by index or name, once or looping, blended from
// the current pose, at a speed, with pause, resume and movement events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

class Armature;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

class ArmatureAnimation {
 public:
  using MovementEventCallback =
      std::function<void(Armature* armature, MovementEventType type, const std::string& movementId)>;

  // Owned by `armature`, which outlives it.
  explicit ArmatureAnimation(Armature* armature);

  // Plays movement `index`. `durationTo`: frames to blend from the current pose (-1: the movement's
  // own blend); `loop`: -1 the movement's flag, 0 once, above 0 looping. A bad index is logged and ignored.
  void playWithIndex(int index, int durationTo = -1, int loop = -1);
  // The same by movement name; an unknown name is logged and ignored.
  void play(const std::string& name, int durationTo = -1, int loop = -1);
  // Rate multiplier on top of the frame rate and the movement's speed (default 1; negative taken as 0).
  void setSpeedScale(float scale);
  float getSpeedScale() const { return speedScale_; }
  void pause();
  void resume();
  // Ends the movement where it is; the bones keep their pose.
  void stop();

  int getMovementCount() const;
  // The movement playing (or last played), "" when none.
  std::string getCurrentMovementID() const;
  int getCurrentMovementIndex() const { return movementIndex_; }
  // Frame within the movement (fractional); during a blend 0.
  float getCurrentFrame() const { return frame_; }
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // True once a one-shot movement has reached its last frame.
  bool isComplete() const { return complete_; }
  bool isBlending() const { return blendFrames_ > 0; }

  // Called for START (the first step after play), LOOP_COMPLETE (each wrap) and COMPLETE (one-shot end).
  void setMovementEventCallFunc(MovementEventCallback callback) { callback_ = std::move(callback); }

  // Advances by dt seconds and poses the bones (the armature calls it every tick).
  void update(float dt);

 private:
  void applyPose();
  // Calls the movement callback; false when it played or stopped something (the step must end).
  bool fire(MovementEventType type);
  const MovementData* movement() const;

  Armature* armature_;
  int movementIndex_ = -1;
  bool playing_ = false, paused_ = false, complete_ = false, loop_ = false, startPending_ = false;
  float frame_ = 0;
  float speedScale_ = 1;
  int blendFrames_ = 0;                                     // length of the blend in progress, 0 none
  float blendElapsed_ = 0;                                  // frames of it done
  std::vector<BonePose> blendFrom_;                         // per bone, the pose when the blend began
  std::vector<const std::vector<KeyframeData>*> boneKeys_;  // per bone, its keyframes in the movement or null
  unsigned generation_ = 0;  // counts play and stop calls, so a callback's play ends the step in progress
  MovementEventCallback callback_;
};

}  // namespace engine
