// Plays one recorded game back: on the save values it started from, with its seed, feeding its
// inputs at the ticks they arrived, while live input, events and save writes are held back.
// It ends at the game's summary and tells whether the game ended as recorded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "ReplayFile.h"
#include "Replays.h"
#include "engine/core/Ref.h"

class BSKGameScene;
namespace engine {
class Node;
}

class ReplayPlayer {
 public:
  enum class Mode {
    Watch,    // from the summary: the player's save values come back when it ends
    Program,  // the run exists for the replay (--replay): nothing is ever saved, then the run ends
  };

  // Starts at the next tick; `finished` is told when the playback is over (from inside a tick).
  // Create and destroy on the engine thread, outside its own hooks.
  ReplayPlayer(Replay replay, Mode mode, std::function<void()> finished);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // Live input while playing: held back; a tap on "skip" (or the back key) skips to the end.
  bool onInput(const engine::InputRecord& input);
  void onEvent(const char* name, const std::string& payload);
  // The scene being built is the replay's while it waits for it; returns the seed to use.
  bool awaitsScene() const { return stage_ == Stage::Building; }
  std::uint32_t sceneStarting();
  void sceneBuilt(BSKGameScene& layer) {
    if (stage_ == Stage::Playing && !layer_) layer_ = &layer;
  }
  bool plays(const BSKGameScene* layer) const { return layer && layer == layer_.get(); }
  // The replay's summary shows: compares the outcome and ends the playback.
  void summaryShown(BSKGameScene& layer);

  bool finished() const { return stage_ == Stage::Done; }
  // How the playback ended (complete once finished).
  const Replays::PlaybackResult& result() const { return result_; }
  Mode mode() const { return mode_; }
  bool isDay() const { return replay_.isDay; }
  bool diverged() const { return !result_.matched; }

 private:
  enum class Stage { Build, Building, Playing, Done };

  void update();
  void build();
  // Feeds the inputs stamped `tick` that came between ticks (`inTick` false) or inside one.
  void feed(std::uint32_t tick, bool inTick);
  void deliver(const engine::InputRecord& input);
  void addControls();
  void finish();

  Replay replay_;
  Mode mode_;
  std::function<void()> finished_;
  Stage stage_ = Stage::Build;
  engine::RefPtr<BSKGameScene> layer_;
  engine::RefPtr<engine::Node> controls_;
  unsigned long startFrame_ = 0;
  std::size_t next_ = 0;
  std::map<int, std::string> playerValues_;  // the player's own save values, back after a watch
  std::string events_;
  std::uint32_t eventCount_ = 0;
  std::string lastSave_;
  Replays::PlaybackResult result_;
  bool gameStarted_ = false;  // the scene's game has begun (before, a replay runs fast)
  bool skipping_ = false;     // the player asked to skip to the end
  int ticksAfterEnd_ = 0;
};
