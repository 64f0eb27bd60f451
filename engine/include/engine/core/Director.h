// The director owns the frame loop: a fixed tick of 1/60 s, whatever the display's refresh rate.
// One tick: queued functions, pending scene switch, actions, update hooks and timers, autorelease
// pool drained; then the frame is drawn once.
#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/Math.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class View;

class Director {
 public:
  static constexpr double kTickSeconds = 1.0 / 60.0;
  // At most this many ticks catch up in one display frame (after a stall the game slows, not jumps).
  static constexpr int kMaxTicksPerFrame = 5;
  // Ticks per display frame while fast-forwarding (about five seconds of play).
  static constexpr int kFastForwardTicksPerFrame = 300;

  // The one director, created on first use; it owns itself until destroyInstance(). Engine thread.
  static Director* getInstance();
  // The director if one exists, without creating it (for destructors running at shut-down).
  static Director* getInstanceIfExists();
  // Frees the director and everything it runs (tests and shut-down).
  static void destroyInstance();

  void setView(View* view);  // retained
  View* getView() const { return view_; }
  // The design size (the view's design resolution; 750 x 1334 in the game); zero without a view.
  Size getWinSize() const;
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;

  // The first scene: becomes the running scene at the next tick.
  void runWithScene(Scene* scene);
  // Replaces the running scene between ticks: the old one exits and is released.
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return runningScene_; }
  // Called at the end of the tick in which a scene replaced another, once the old one is freed (the
  // platform lets go of pictures nothing uses any more there). Engine thread.
  void setSceneReplacedHook(std::function<void()> hook) { sceneReplacedHook_ = std::move(hook); }

  // Stops and restarts the frame loop: while stopped no ticks run. The next display frame after a
  // stop still draws once, so what changed just before it (a pause screen opened) is what stays shown.
  void stopAnimation();
  void startAnimation();
  bool isAnimating() const { return animating_; }
  // Ends after the current frame: the running scene exits, the loop reports it is finished.
  void end();
  bool isEnding() const { return ending_; }

  // Called by the platform once per display frame with the real time elapsed; runs as many fixed
  // ticks as are due (at most kMaxTicksPerFrame) and draws once if any ran (or the loop stopped
  // since the last drawing). Returns the ticks run.
  int mainLoop(double elapsedSeconds);
  // How long until mainLoop has a tick due, in seconds (0 when one is due now); a negative value
  // while the loop is stopped or ending, when nothing is due until something starts it again.
  double secondsUntilNextTick() const;
  // Runs exactly one tick and draws it (tests drive the loop this way).
  void tick();
  // Runs exactly one tick and draws nothing (a benchmark that draws the frame its own way).
  void tickWithoutDrawing();
  // True while a tick runs past its queued functions (input from inside an update hook, not from
  // the platform or a queued function, which come before the tick proper).
  bool isInTick() const { return inTick_; }
  // While on, each display frame runs kFastForwardTicksPerFrame ticks whatever the time elapsed
  // and draws once (skipping ahead in a replay).
  void setFastForward(bool on) { fastForward_ = on; }
  bool isFastForward() const { return fastForward_; }

  Scheduler* getScheduler() const { return scheduler_; }
  ActionManager* getActionManager() const { return actionManager_; }
  EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }
  // Thread-safe: runs fn on the engine thread at the start of the next tick.
  void performInEngineThread(std::function<void()> fn);
  // What became of work posted from another thread.
  enum class Posted { Queued, DroppedFull, DroppedStopped };
  // At most this many posts wait for the engine to start; one log line when more are dropped.
  static constexpr std::size_t kMaxHeldPosts = 256;
  // The same from any thread, without creating or outliving the director. Before the first director
  // exists fn is held, and queued in order when it is made; once destroyInstance() ran it is dropped
  // (until a director is made again). Calls from outside the engine (Java threads) use it.
  static Posted postToEngineThread(std::function<void()> fn);

  unsigned long getTotalFrames() const { return totalFrames_; }
  // Wall time, in seconds, of the last drawn frame: its slowest tick, all its ticks, and its drawing.
  struct FrameTimes {
    double slowestTick = 0;
    double ticks = 0;
    double draw = 0;
  };
  const FrameTimes& getLastFrameTimes() const { return lastFrame_; }
  float getDeltaTime() const { return static_cast<float>(kTickSeconds); }

 private:
  Director();
  ~Director();
  void applyPendingScene();
  // One fixed tick: queued functions, scene switch, actions, update hooks and timers, autorelease.
  void step();
  // Draws the running scene, or finishes ending.
  void finishFrame();
  void purge();

  View* view_ = nullptr;
  Scene* runningScene_ = nullptr;
  Scene* nextScene_ = nullptr;
  Scheduler* scheduler_ = nullptr;
  ActionManager* actionManager_ = nullptr;
  EventDispatcher* eventDispatcher_ = nullptr;
  bool animating_ = true;
  bool stopFramePending_ = false;  // stopped since the last drawn frame
  bool ending_ = false;
  bool inTick_ = false;
  bool fastForward_ = false;
  double accumulator_ = 0;
  unsigned long totalFrames_ = 0;
  FrameTimes lastFrame_;
  std::function<void()> sceneReplacedHook_;
  bool sceneReplaced_ = false;
};

}  // namespace engine
