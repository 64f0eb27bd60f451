/*
 * Drives per-frame hooks and interval timers from one update(dt): hooks first, in ascending
 * priority, then timers in the order they were added. Callbacks may add or drop entries during the
 * walk, so removals are only marked and new entries, flagged fresh, sit out the tick; both are
 * settled at its end. Pausing is kept per target in targets_ and covers both lists. Queued
 * functions wait apart, under a mutex, until runQueuedFunctions().
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {

// Fixed ticks add up to an interval only within rounding; this keeps a 1 s timer on tick 60.
constexpr float kTimeEpsilon = 1e-4f;

// Drops the entries that match: at once, or by marking them while an update walks the list.
template <class Entry, class Match>
void dropWhere(std::list<Entry>& entries, bool updating, Match match) {
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->removed || !match(*it)) {
      ++it;
    } else if (updating) {
      it->removed = true;
      ++it;
    } else {
      it = entries.erase(it);
    }
  }
}

}  // namespace

// A live timer with the same target and key takes just the new interval; its callback, repeat
// count, delay and elapsed time stay. The paused argument counts only for a target not yet in
// targets_.
void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
  if (targets_.find(target) == targets_.end()) targets_[target].paused = paused;
  for (Timer& timer : timers_) {
    if (!timer.removed && timer.target == target && timer.key == key) {
      timer.interval = interval;
      return;
    }
  }
  Timer timer;
  timer.callback = callback;
  timer.target = target;
  timer.key = key;
  timer.interval = interval;
  timer.repeat = repeat;
  timer.delay = delay;
  timer.useDelay = delay > 0.0f;
  timer.fresh = updating_;
  timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
  dropWhere(timers_, updating_, [&](const Timer& t) { return t.target == target && t.key == key; });
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const Timer& t) { return !t.removed && t.target == target && t.key == key; });
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const Callback& callback) {
  if (targets_.find(target) == targets_.end()) targets_[target].paused = paused;
  for (UpdateEntry& entry : updates_) {
    if (entry.target == target && !entry.removed) return;
  }
  UpdateEntry entry;
  entry.target = target;
  entry.priority = priority;
  entry.callback = callback;
  entry.fresh = updating_;
  // Stops at the first higher priority, so equal ones keep the order they were added: a new 0
  // among -1, 0, 5 goes just before the 5.
  auto pos = std::find_if(updates_.begin(), updates_.end(),
                          [&](const UpdateEntry& e) { return e.priority > priority; });
  updates_.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
  dropWhere(updates_, updating_, [&](const UpdateEntry& u) { return u.target == target; });
}

void Scheduler::unscheduleAllForTarget(void* target) {
  dropWhere(timers_, updating_, [&](const Timer& t) { return t.target == target; });
  unscheduleUpdate(target);
  targets_.erase(target);
}

void Scheduler::unscheduleAll() {
  for (Timer& t : timers_) t.removed = true;
  for (UpdateEntry& u : updates_) u.removed = true;
  targets_.clear();
  if (!updating_) purgeRemoved();
}

// Creates the entry for an unknown target, so it stays paused even when first scheduled later with
// paused false.
void Scheduler::pauseTarget(void* target) { targets_[target].paused = true; }

void Scheduler::resumeTarget(void* target) {
  auto it = targets_.find(target);
  if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
  auto it = targets_.find(target);
  return it != targets_.end() && it->second.paused;
}

void Scheduler::update(float dt) {
  dt *= timeScale_;
  updating_ = true;

  for (UpdateEntry& entry : updates_) {
    if (entry.removed || entry.fresh || isTargetPaused(entry.target)) continue;
    Callback callback = entry.callback;  // the hook may unschedule itself
    callback(dt);
  }

  for (Timer& timer : timers_) {
    if (timer.removed || timer.fresh || isTargetPaused(timer.target)) continue;
    timer.elapsed += dt;
    // One long tick can owe several calls: with interval 0.5 and dt 1.2 the callback runs twice,
    // and 0.2 stays in elapsed for the next tick.
    while (!timer.removed) {
      float due = timer.useDelay ? timer.delay : timer.interval;
      if (timer.elapsed + kTimeEpsilon < due) break;
      // Every-frame timers report the time since their last call; the others their interval.
      bool everyFrame = timer.interval <= 0.0f && !timer.useDelay;
      float passed = everyFrame ? timer.elapsed : due;
      timer.elapsed = everyFrame ? 0.0f : std::max(0.0f, timer.elapsed - due);
      timer.useDelay = false;
      ++timer.timesExecuted;
      // repeat counts the calls after the first: 0 gives one call, 2 gives three.
      bool last = timer.repeat != kRepeatForever && timer.timesExecuted > timer.repeat;
      // Marked before the call, so a callback that schedules its own key again gets a new timer
      // instead of changing this ending one.
      if (last) timer.removed = true;
      Callback callback = timer.callback;
      callback(passed);
      // A zero interval is due again at once, so without this break an endless timer would never
      // leave the loop.
      if (isTargetPaused(timer.target) || timer.interval <= 0.0f) break;
    }
  }

  updating_ = false;
  purgeRemoved();
  for (Timer& t : timers_) t.fresh = false;
  for (UpdateEntry& u : updates_) u.fresh = false;
}

void Scheduler::purgeRemoved() {
  timers_.remove_if([](const Timer& t) { return t.removed; });
  updates_.remove_if([](const UpdateEntry& u) { return u.removed; });
}

void Scheduler::performFunctionInEngineThread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  queued_.push_back(std::move(fn));
}

void Scheduler::runQueuedFunctions() {
  // Swapped out under the lock and run outside it, so a function may queue another without
  // deadlock; that one runs on the next call.
  std::vector<std::function<void()>> run;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    run.swap(queued_);
  }
  for (auto& fn : run) fn();
}

}  // namespace engine
