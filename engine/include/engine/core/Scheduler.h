// Timers keyed by (target, key), per-frame update hooks, and the thread-safe queue of functions
// that run on the engine thread at the start of the next frame.
#pragma once

#include <functional>
#include <limits>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max() - 1;

class Scheduler {
 public:
  using Callback = std::function<void(float)>;

  // Runs `callback` every `interval` seconds (0: every frame) after `delay`, `repeat` + 1 times
  // (kRepeatForever: endless). Scheduling an existing (target, key) updates its interval.
  void schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                bool paused, const std::string& key);
  void unschedule(const std::string& key, void* target);
  bool isScheduled(const std::string& key, const void* target) const;
  // Per-frame hook: calls `callback(dt)` every frame; lower priority runs first.
  void scheduleUpdate(void* target, int priority, bool paused, const Callback& callback);
  void unscheduleUpdate(void* target);
  void unscheduleAllForTarget(void* target);
  void unscheduleAll();

  void pauseTarget(void* target);
  void resumeTarget(void* target);
  bool isTargetPaused(void* target) const;

  // Advances every timer and update hook by dt (scaled). Call-backs may schedule and unschedule freely.
  void update(float dt);
  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  // Thread-safe: queues `fn` to run on the engine thread at the start of the next frame, in order.
  void performFunctionInEngineThread(std::function<void()> fn);
  // Runs the queued functions (the director calls this first in each frame).
  void runQueuedFunctions();

 private:
  struct Timer {
    Callback callback;
    void* target = nullptr;
    std::string key;
    float interval = 0, delay = 0, elapsed = 0;
    unsigned repeat = 0, timesExecuted = 0;
    bool useDelay = false, removed = false;
    bool fresh = false;  // added during this update: first runs next frame
  };
  struct UpdateEntry {
    void* target = nullptr;
    int priority = 0;
    Callback callback;
    bool removed = false;
    bool fresh = false;
  };
  struct TargetState {
    bool paused = false;
  };
  void purgeRemoved();

  std::list<Timer> timers_;
  std::list<UpdateEntry> updates_;
  std::unordered_map<void*, TargetState> targets_;
  bool updating_ = false;
  float timeScale_ = 1.0f;

  std::mutex queueMutex_;
  std::vector<std::function<void()>> queued_;
};

}  // namespace engine
