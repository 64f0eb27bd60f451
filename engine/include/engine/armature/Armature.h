// An animated figure: a node whose child nodes are bones, each showing one of its pictures,
// posed by the armature's animation from the cached armature data.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/core/Node.h"

namespace engine {

class Sprite;

// One bone: a node placed by its pose, with one sprite child per display (only the chosen one shows).
class Bone : public Node {
 public:
  // A bone for `data` (copied) with its display sprites. Autoreleased.
  static Bone* create(const BoneData& data);
  bool initWithData(const BoneData& data);

  // Applies a pose: transform, opacity and the display shown.
  void setPose(const BonePose& pose);
  const BonePose& getPose() const { return pose_; }
  const BoneData& getBoneData() const { return data_; }
  // Shows display `index`; -1 or an index out of range shows nothing.
  void changeDisplayWithIndex(int index);
  int getDisplayIndex() const { return pose_.display; }
  // The sprite of display `index` (owned by the bone), or null.
  Sprite* getDisplaySprite(int index) const;

 protected:
  Bone() = default;

 private:
  BoneData data_;
  BonePose pose_;
  std::vector<Sprite*> displays_;  // children of this bone; null for a picture that failed to load
};

class Armature : public Node {
 public:
  // An armature by name from the armature data cache, shown in its rest pose. An unknown name is
  // logged and gives an empty armature (no bones, no movements). Autoreleased.
  static Armature* create(const std::string& name);
  ~Armature() override;
  bool initWithName(const std::string& name);

  // The armature's animation (owned by the armature).
  ArmatureAnimation* getAnimation() const { return animation_.get(); }
  // A bone by name (owned by the armature), or null.
  Bone* getBone(const std::string& name) const;
  // Bones in the data's order (parents before children).
  const std::vector<Bone*>& getBones() const { return bones_; }
  // The data the armature was built from; null for an empty armature.
  const std::shared_ptr<const ArmatureData>& getArmatureData() const { return data_; }

  // Steps the animation (scheduled every tick while running).
  void update(float dt) override;
  // Schedules the tick update on every entry, so an armature removed with cleanup plays again when re-added.
  void onEnter() override;

 protected:
  Armature() = default;

 private:
  std::shared_ptr<const ArmatureData> data_;
  std::vector<Bone*> bones_;  // children somewhere under this node
  std::unique_ptr<ArmatureAnimation> animation_;
};

}  // namespace engine
