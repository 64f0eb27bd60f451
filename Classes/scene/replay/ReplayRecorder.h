// Records the game of the scene being played: what the scene was built from (seed, scenery, the
// save values the game read), every input that reached it and every event it sent, from its
// first tick until its summary shows.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ReplayFile.h"

class BSKGameScene;

// The state a finger going down is checked against.
ReplayCheck checkOf(const BSKGameScene& layer);

class ReplayRecorder {
 public:
  // A game scene is being built with the random engine seeded by `seed`: a new recording.
  void sceneStarting(bool withCover, std::uint32_t seed, const std::string& contentHash);
  // Its game layer; the recording follows it.
  void sceneBuilt(const BSKGameScene& layer) { layer_ = &layer; }
  // The layer is going: a game it had not finished is dropped.
  void sceneGone(const BSKGameScene& layer);
  // Live input, events and save reads; only those reaching the recorded layer's game count.
  void onInput(const engine::InputRecord& input);
  void onEvent(const char* name, const std::string& payload);
  void onRead(int key) { readKeys_.insert(key); }
  // The summary of `layer`'s game shows: the finished recording, or null when none was made.
  std::unique_ptr<Replay> finish(const BSKGameScene& layer);

 private:
  bool recordsNow() const;

  const BSKGameScene* layer_ = nullptr;
  bool recording_ = false;
  unsigned long startFrame_ = 0;
  Replay replay_;
  std::map<int, std::string> startValues_;
  std::set<int> readKeys_;
  std::string events_;
};
