// The parsed content of an armature file (docs/formats.md): bones with their pictures and rest
// pose, and movements of keyframes per bone. Plain values, shared read-only by the armatures.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A bone's local transform and look at one moment.
struct BonePose {
  float x = 0, y = 0;
  float rotation = 0;  // degrees, clockwise
  float scaleX = 1, scaleY = 1;
  float opacity = 255;
  int display = 0;  // index into the bone's displays, -1 none
};

// How values move from a keyframe to the next one.
enum class TweenType { Linear, EaseIn, EaseOut, EaseInOut, None };

struct KeyframeData {
  int frame = 0;
  BonePose pose;
  TweenType tween = TweenType::Linear;
};

struct DisplayData {
  enum class Kind { Frame, File };
  Kind kind = Kind::Frame;
  std::string name;  // frame name, or the picture's full path for a file
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct BoneData {
  std::string name;
  std::string parent;  // "" for a top bone
  int z = 0;
  BonePose rest;
  std::vector<DisplayData> displays;
};

struct MovementData {
  std::string name;
  int duration = 0;  // frames
  bool loop = false;
  float speed = 1;
  int blend = 0;                                               // default blend frames
  std::map<std::string, std::vector<KeyframeData>> keyframes;  // by bone name, in frame order
};

struct ArmatureData {
  std::string name;
  float frameRate = 60;
  std::vector<std::string> sheets;      // full paths of sprite-sheet plists
  std::vector<BoneData> bones;          // parents before children
  std::vector<MovementData> movements;  // index = position

  const BoneData* findBone(const std::string& boneName) const;
  // Index of a movement by name, -1 when absent.
  int findMovement(const std::string& movementName) const;
};

// Parses an armature document. `baseDir` (ending with '/' or empty) resolves the file-relative
// names; `fileForLog` names the file in log lines. Returns null, logging what is wrong, on any fault.
[[nodiscard]] std::shared_ptr<const ArmatureData> parseArmatureData(const std::string& json,
                                                                    const std::string& baseDir,
                                                                    const std::string& fileForLog);

// A bone's pose at `frame` (fractional) of its keyframes, falling back to `rest` when there are none.
BonePose sampleKeyframes(const std::vector<KeyframeData>& keyframes, float frame, const BonePose& rest);

// Linear mix of two poses (a at t = 0, b at t = 1); the display switches to b's at t = 1.
BonePose mixPoses(const BonePose& a, const BonePose& b, float t);

}  // namespace engine
