/*
 * Turns armature JSON into checked data and computes poses from it. parseArmatureData passes one
 * Reader through the header, the bones and then the animations; the order matters because
 * keyframes start from the rest pose of a bone already read. The first fault stops the later
 * stages, is logged and makes the result null. For playback, sampleKeyframes finds the two
 * keyframes around a frame, ease bends the fraction between them and mixPoses blends their poses.
 */
#include "engine/armature/ArmatureData.h"

#include <cmath>
#include <set>

#include "JsonValue.h"
#include "engine/core/Log.h"

namespace engine {

// The pointer reaches into `bones`, so it is good only while that vector is neither changed nor
// destroyed; null means no such bone.
const BoneData* ArmatureData::findBone(const std::string& boneName) const {
  for (const BoneData& bone : bones) {
    if (bone.name == boneName) return &bone;
  }
  return nullptr;
}

// Gives an index into `movements`, or -1, which readMovements relies on to detect a repeated name.
int ArmatureData::findMovement(const std::string& movementName) const {
  for (size_t i = 0; i < movements.size(); ++i) {
    if (movements[i].name == movementName) return int(i);
  }
  return -1;
}

namespace {

// Reads typed members of JSON objects; the first fault is kept, with where it was found.
class Reader {
 public:
  // An empty message stands for no fault; fail always writes its separators and line number, so a
  // recorded fault is never empty.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Reading does not stop by itself after a fault, so callers check ok() before they use or store
  // what they read.
  bool fail(const JsonValue& at, const std::string& where, const std::string& what) {
    if (error_.empty()) error_ = where + ": " + what + " (line " + std::to_string(at.line) + ")";
    return false;
  }

  // A missing member leaves `out` as it was, so whatever the caller put there is the default. The
  // other readers treat absence the same way, except where a member is required.
  void number(const JsonValue& object, const char* key, const std::string& where, float& out) {
    const JsonValue* v = object.find(key);
    if (!v) return;
    // Finiteness is tested after narrowing to float, so a valid JSON number such as 1e39 is
    // refused as out of range.
    if (v->isNumber() && std::isfinite(float(v->number))) {
      out = float(v->number);
    } else if (v->isNumber()) {
      fail(*v, where, std::string("'") + key + "' is out of range");
    } else {
      fail(*v, where, std::string("'") + key + "' is not a number");
    }
  }
  void integer(const JsonValue& object, const char* key, const std::string& where, int& out) {
    const JsonValue* v = object.find(key);
    if (!v) return;
    // 2.0 passes as 2 while 2.5 is a fault; the limit of 1e9 keeps the conversion inside a 32-bit
    // int.
    if (v->isNumber() && std::floor(v->number) == v->number && std::fabs(v->number) < 1e9) {
      out = int(v->number);
    } else {
      fail(*v, where, std::string("'") + key + "' is not an integer");
    }
  }
  void flag(const JsonValue& object, const char* key, const std::string& where, bool& out) {
    const JsonValue* v = object.find(key);
    if (!v) return;
    if (v->isBoolean()) {
      out = v->boolean;
    } else {
      fail(*v, where, std::string("'") + key + "' is not true or false");
    }
  }
  // A string member; `required` makes its absence a fault.
  void text(const JsonValue& object, const char* key, const std::string& where, std::string& out,
            bool required) {
    const JsonValue* v = object.find(key);
    if (!v) {
      if (required) fail(object, where, std::string("'") + key + "' is missing");
      return;
    }
    if (v->isString()) {
      out = v->text;
    } else {
      fail(*v, where, std::string("'") + key + "' is not a string");
    }
  }
  // An array member, or null (a fault when present but not an array, or required and missing).
  const JsonValue* array(const JsonValue& object, const char* key, const std::string& where, bool required) {
    const JsonValue* v = object.find(key);
    if (!v) {
      if (required) fail(object, where, std::string("'") + key + "' is missing");
      return nullptr;
    }
    if (!v->isArray()) {
      fail(*v, where, std::string("'") + key + "' is not an array");
      return nullptr;
    }
    return v;
  }

  // Serves both rest poses and keyframes. The display index is not checked against the bone's
  // displays here; Bone shows nothing for one that is out of range.
  void pose(const JsonValue& object, const std::string& where, BonePose& out) {
    number(object, "x", where, out.x);
    number(object, "y", where, out.y);
    number(object, "rotation", where, out.rotation);
    number(object, "scaleX", where, out.scaleX);
    number(object, "scaleY", where, out.scaleY);
    number(object, "opacity", where, out.opacity);
    integer(object, "display", where, out.display);
  }

 private:
  std::string error_;
};

// An unknown name returns false and leaves `out` untouched, so the caller can report it.
bool readTween(const std::string& name, TweenType& out) {
  static const std::pair<const char*, TweenType> kTweens[] = {{"linear", TweenType::Linear},
                                                              {"easeIn", TweenType::EaseIn},
                                                              {"easeOut", TweenType::EaseOut},
                                                              {"easeInOut", TweenType::EaseInOut},
                                                              {"none", TweenType::None}};
  for (const auto& [text, type] : kTweens) {
    if (name == text) {
      out = type;
      return true;
    }
  }
  return false;
}

void readDisplays(Reader& r, const JsonValue& bone, const std::string& where, const std::string& baseDir,
                  BoneData& out) {
  const JsonValue* displays = r.array(bone, "displays", where, false);
  if (!displays) return;
  for (const JsonValue& d : displays->items) {
    if (!d.isObject()) {
      r.fail(d, where, "a display is not an object");
      return;
    }
    DisplayData display;
    std::string frame, file;
    r.text(d, "frame", where, frame, false);
    r.text(d, "file", where, file, false);
    // The two are equal only when both are empty or both are given, and either case is a fault. An
    // empty string therefore counts as absent.
    if (frame.empty() == file.empty()) {
      r.fail(d, where, "a display needs exactly one of 'frame' and 'file'");
      return;
    }
    display.kind = frame.empty() ? DisplayData::Kind::File : DisplayData::Kind::Frame;
    // A file is found relative to `baseDir`, while a sprite frame's name is used exactly as
    // written.
    display.name = frame.empty() ? baseDir + file : frame;
    r.number(d, "x", where, display.x);
    r.number(d, "y", where, display.y);
    r.number(d, "rotation", where, display.rotation);
    r.number(d, "scaleX", where, display.scaleX);
    r.number(d, "scaleY", where, display.scaleY);
    out.displays.push_back(display);
  }
}

void readBones(Reader& r, const JsonValue& root, const std::string& baseDir, ArmatureData& out) {
  const JsonValue* bones = r.array(root, "bones", "armature", true);
  if (!bones) return;
  // All names are gathered first only to word the error better: a parent that comes later in the
  // list is told apart from one that does not exist.
  std::set<std::string> allNames;
  for (const JsonValue& b : bones->items) {
    if (const JsonValue* name = b.find("name"); name && name->isString()) allNames.insert(name->text);
  }
  std::set<std::string> seen;
  for (const JsonValue& b : bones->items) {
    if (!b.isObject()) {
      r.fail(b, "bones", "a bone is not an object");
      return;
    }
    BoneData bone;
    r.text(b, "name", "bones", bone.name, true);
    if (!r.ok()) return;
    std::string where = "bone '" + bone.name + "'";
    if (bone.name.empty()) r.fail(b, "bones", "a bone has an empty name");
    if (seen.count(bone.name)) r.fail(b, where, "the name is used twice");
    r.text(b, "parent", where, bone.parent, false);
    // `seen` holds only the bones already finished, so a bone cannot name itself or a later one.
    // This rules out cycles and lets Armature::initWithName attach each bone as it goes.
    if (!bone.parent.empty() && !seen.count(bone.parent)) {
      r.fail(b, where,
             allNames.count(bone.parent) ? "listed before its parent '" + bone.parent + "'"
                                         : "unknown parent '" + bone.parent + "'");
    }
    r.pose(b, where, bone.rest);
    r.integer(b, "z", where, bone.z);
    readDisplays(r, b, where, baseDir, bone);
    if (!r.ok()) return;
    seen.insert(bone.name);
    out.bones.push_back(std::move(bone));
  }
}

void readKeyframes(Reader& r, const JsonValue& list, const std::string& where, const BoneData& bone,
                   int duration, std::vector<KeyframeData>& out) {
  if (!list.isArray()) {
    r.fail(list, where, "the keyframes are not an array");
    return;
  }
  for (const JsonValue& k : list.items) {
    if (!k.isObject()) {
      r.fail(k, where, "a keyframe is not an object");
      return;
    }
    KeyframeData key;
    key.frame = -1;
    // Members left out fall back to the rest pose, not to the previous keyframe. With a rest x of
    // 10 and a first keyframe at x 50, a second one without x goes back to 10.
    key.pose = bone.rest;
    r.integer(k, "frame", where, key.frame);
    if (!k.find("frame")) r.fail(k, where, "a keyframe has no 'frame'");
    r.pose(k, where, key.pose);
    std::string tween = "linear";
    r.text(k, "tween", where, tween, false);
    if (!r.ok()) return;
    if (!readTween(tween, key.tween)) r.fail(k, where, "unknown tween '" + tween + "'");
    // Both ends are allowed: a duration of 10 accepts frames 0 to 10.
    if (key.frame < 0 || key.frame > duration) {
      r.fail(k, where,
             "keyframe " + std::to_string(key.frame) + " is outside 0.." + std::to_string(duration));
    }
    // Frames must strictly increase, because sampleKeyframes divides by the gap between neighbours
    // and two equal frames would make it zero.
    if (!out.empty() && key.frame <= out.back().frame) r.fail(k, where, "keyframes out of order");
    if (!r.ok()) return;
    out.push_back(key);
  }
}

void readMovements(Reader& r, const JsonValue& root, ArmatureData& out) {
  const JsonValue* movements = r.array(root, "animations", "armature", false);
  if (!movements) return;
  for (const JsonValue& m : movements->items) {
    if (!m.isObject()) {
      r.fail(m, "animations", "an animation is not an object");
      return;
    }
    MovementData movement;
    r.text(m, "name", "animations", movement.name, true);
    if (!r.ok()) return;
    std::string where = "animation '" + movement.name + "'";
    // The movement is added to `out` only at the end of the loop, so this finds earlier ones and
    // never itself.
    if (out.findMovement(movement.name) >= 0) r.fail(m, where, "the name is used twice");
    r.integer(m, "duration", where, movement.duration);
    r.flag(m, "loop", where, movement.loop);
    r.number(m, "speed", where, movement.speed);
    r.integer(m, "blend", where, movement.blend);
    if (movement.duration < 0) r.fail(m, where, "negative duration");
    if (!(movement.speed > 0)) r.fail(m, where, "'speed' must be positive");
    if (movement.blend < 0) r.fail(m, where, "negative blend");
    if (!r.ok()) return;
    if (const JsonValue* bones = m.find("bones")) {
      if (!bones->isObject()) {
        r.fail(*bones, where, "'bones' is not an object");
        return;
      }
      for (const auto& [boneName, list] : bones->members) {
        // Works only because readBones has already filled `out`. Bones the animation does not
        // mention get no entry in its keyframes.
        const BoneData* bone = out.findBone(boneName);
        if (!bone) {
          r.fail(list, where, "unknown bone '" + boneName + "'");
          return;
        }
        std::vector<KeyframeData>& keys = movement.keyframes[boneName];
        // Should a bone name come up twice, the later list replaces the earlier one instead of
        // being appended to it.
        keys.clear();
        readKeyframes(r, list, where + " bone '" + boneName + "'", *bone, movement.duration, keys);
        if (!r.ok()) return;
      }
    }
    out.movements.push_back(std::move(movement));
  }
}

// Eases a tween fraction t in [0, 1).
float ease(TweenType tween, float t) {
  switch (tween) {
    case TweenType::Linear:
      return t;
    case TweenType::EaseIn:
      // Starts slowly: halfway through, t = 0.5 gives 0.25, where easeOut gives 0.75.
      return t * t;
    case TweenType::EaseOut:
      return t * (2 - t);
    case TweenType::EaseInOut:
      // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case TweenType::None:
      // A fraction of 0 holds the earlier pose until the next keyframe is reached, then jumps.
      return 0;
  }
  return t;
}

}  // namespace

// `baseDir` is put straight in front of file and sheet names, so it must bring its own trailing
// slash. `fileForLog` appears only in messages.
std::shared_ptr<const ArmatureData> parseArmatureData(const std::string& json, const std::string& baseDir,
                                                      const std::string& fileForLog) {
  JsonValue root;
  std::string error;
  if (!parseJson(json, root, error)) {
    logError("armature", "broken armature file '%s': %s", fileForLog.c_str(), error.c_str());
    return nullptr;
  }
  Reader r;
  auto data = std::make_shared<ArmatureData>();
  if (!root.isObject()) {
    r.fail(root, "armature", "the document is not an object");
  } else {
    r.text(root, "name", "armature", data->name, true);
    if (r.ok() && data->name.empty()) r.fail(root, "armature", "empty name");
    r.number(root, "frameRate", "armature", data->frameRate);
    if (!(data->frameRate > 0)) r.fail(root, "armature", "'frameRate' must be positive");
    if (const JsonValue* sheets = r.array(root, "sheets", "armature", false)) {
      for (const JsonValue& sheet : sheets->items) {
        if (!sheet.isString()) {
          r.fail(sheet, "sheets", "a sheet is not a string");
          break;
        }
        data->sheets.push_back(baseDir + sheet.text);
      }
    }
    if (r.ok()) readBones(r, root, baseDir, *data);
    if (r.ok()) readMovements(r, root, *data);
  }
  if (!r.ok()) {
    logError("armature", "broken armature file '%s': %s", fileForLog.c_str(), r.error().c_str());
    // Data filled in before the fault is dropped, so a caller never gets half an armature.
    return nullptr;
  }
  return data;
}

// Rotation is blended as a plain number, not the shorter way round: from 350 to 10, t = 0.5 gives
// 180.
BonePose mixPoses(const BonePose& a, const BonePose& b, float t) {
  auto lerp = [t](float from, float to) { return from + (to - from) * t; };
  BonePose out;
  out.x = lerp(a.x, b.x);
  out.y = lerp(a.y, b.y);
  out.rotation = lerp(a.rotation, b.rotation);
  out.scaleX = lerp(a.scaleX, b.scaleX);
  out.scaleY = lerp(a.scaleY, b.scaleY);
  out.opacity = lerp(a.opacity, b.opacity);
  // A display index cannot be blended, so the starting one stays until t reaches 1.
  out.display = t >= 1 ? b.display : a.display;
  return out;
}

BonePose sampleKeyframes(const std::vector<KeyframeData>& keyframes, float frame, const BonePose& rest) {
  if (keyframes.empty()) return rest;
  // Written so that a frame that is not a number holds the first pose too.
  if (!(frame > float(keyframes.front().frame))) return keyframes.front().pose;
  // This also answers for a list with a single keyframe, and it leaves only frames strictly
  // between the first and the last for the search below.
  if (frame >= float(keyframes.back().frame)) return keyframes.back().pose;
  // The last keyframe lies beyond `frame`, so the loop stops there at the latest and needs no
  // bounds check.
  size_t next = 1;
  while (float(keyframes[next].frame) <= frame) ++next;
  const KeyframeData& from = keyframes[next - 1];
  const KeyframeData& to = keyframes[next];
  // With keyframes at 10 and 30, frame 15 gives t = 0.25; an easeIn on the earlier keyframe turns
  // that into 0.0625 of the way. The tween is that of the keyframe being left.
  float t = (frame - float(from.frame)) / float(to.frame - from.frame);
  return mixPoses(from.pose, to.pose, ease(from.tween, t));
}

}  // namespace engine
