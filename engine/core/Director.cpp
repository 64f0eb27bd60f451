/*
 * Drives the engine: mainLoop turns elapsed time into fixed ticks, and step runs one tick in a set
 * order, from queued functions and the pending scene change to actions, the scheduler and the
 * autorelease pool. After the ticks finishFrame draws, or takes the scene down once end was
 * called. Requests for a new scene or for the end are only noted and take effect at a later point
 * of the loop. Other threads hand in work through postToEngineThread, whose state is guarded by a
 * mutex.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "engine/core/ActionManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"

namespace engine {
namespace {

Director* g_director = nullptr;

// Work other threads post: held until the engine starts, queued on the director while it runs, dropped
// once it has shut down. The mutex guards these and every change of g_director.
enum class PostState { BeforeStart, Running, ShutDown };
std::mutex g_postMutex;
PostState g_postState = PostState::BeforeStart;
std::vector<std::function<void()>> g_heldPosts;
bool g_heldPostsOverflowed = false;

}  // namespace

Director* Director::getInstance() {
  // The pointer is read without the lock, so this belongs to the engine thread; other threads use
  // postToEngineThread.
  if (g_director) return g_director;
  Director* made = new Director();
  std::lock_guard<std::mutex> lock(g_postMutex);
  // What arrived before the start runs first, in the order it came.
  for (std::function<void()>& fn : g_heldPosts) made->performInEngineThread(std::move(fn));
  g_heldPosts.clear();
  g_heldPostsOverflowed = false;
  // The state and the pointer change under the same lock, so a post that sees Running also finds a
  // director.
  g_postState = PostState::Running;
  g_director = made;
  return g_director;
}

Director* Director::getInstanceIfExists() { return g_director; }

void Director::destroyInstance() {
  if (!g_director) return;
  // g_director still points here during the purge, so exit code that calls getInstance gets this
  // director instead of making a new one.
  g_director->purge();
  Director* going = g_director;
  {
    // No other thread is queuing on it once this returns, and none reaches it after.
    std::lock_guard<std::mutex> lock(g_postMutex);
    g_director = nullptr;
    g_postState = PostState::ShutDown;
  }
  // Deleted outside the lock, so code run by the destructors can post without waiting for a mutex
  // this thread holds.
  delete going;
}

Director::Posted Director::postToEngineThread(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(g_postMutex);
    if (g_postState == PostState::Running) {
      g_director->performInEngineThread(std::move(fn));
      return Posted::Queued;
    }
    if (g_postState == PostState::ShutDown) return Posted::DroppedStopped;
    if (g_heldPosts.size() < kMaxHeldPosts) {
      g_heldPosts.push_back(std::move(fn));
      return Posted::Queued;
    }
    if (g_heldPostsOverflowed) return Posted::DroppedFull;
    // The first call past the limit sets this and goes on to the warning, which is logged after
    // the lock is let go; later ones are dropped silently.
    g_heldPostsOverflowed = true;
  }
  logWarn("director", "%zu calls from other threads wait for the engine to start; later ones are dropped",
          kMaxHeldPosts);
  return Posted::DroppedFull;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()) {}

Director::~Director() {
  delete actionManager_;
  delete eventDispatcher_;
  delete scheduler_;
}

void Director::purge() {
  if (runningScene_) {
    runningScene_->onExit();
    runningScene_->cleanup();
    runningScene_->release();
    runningScene_ = nullptr;
  }
  if (nextScene_) {
    nextScene_->release();
    nextScene_ = nullptr;
  }
  AutoreleasePool::getInstance().clear();
  actionManager_->removeAllActions();
  eventDispatcher_->removeAllEventListeners();
  scheduler_->unscheduleAll();
  // Cleared a second time for objects that removing the actions, listeners and timers may have put
  // into the pool.
  AutoreleasePool::getInstance().clear();
  if (view_) {
    view_->release();
    view_ = nullptr;
  }
}

void Director::setView(View* view) {
  if (view == view_) return;
  if (view) view->retain();
  if (view_) view_->release();
  view_ = view;
  if (view_) view_->chooseContentSet();
}

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size::ZERO; }

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size::ZERO; }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2::ZERO; }

void Director::runWithScene(Scene* scene) {
  ENGINE_ASSERT(runningScene_ == nullptr && nextScene_ == nullptr, "runWithScene: a scene already runs");
  replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
  ENGINE_ASSERT(scene != nullptr, "replaceScene: scene is null");
  if (!scene) return;
  // Retained before the release below, so passing the scene that is already pending does not free
  // it.
  scene->retain();
  // A scene replaced while still pending is released without ever having had onEnter.
  if (nextScene_) nextScene_->release();
  nextScene_ = scene;
}

void Director::applyPendingScene() {
  if (!nextScene_) return;
  Scene* old = runningScene_;
  // Both pointers are updated before any callback, so a replaceScene made in onExit or onEnter
  // becomes the next pending scene and waits for the next step.
  runningScene_ = nextScene_;
  nextScene_ = nullptr;
  if (old) {
    old->onExit();
    old->cleanup();
    old->release();
    sceneReplaced_ = true;
  }
  runningScene_->onEnter();
}

void Director::stopAnimation() {
  // mainLoop owes one more finishFrame after a stop, so that what the last tick changed is still
  // drawn.
  if (animating_) stopFramePending_ = true;
  animating_ = false;
}

void Director::startAnimation() {
  animating_ = true;
  stopFramePending_ = false;
  // Leftover time is dropped, so starting again does not begin with ticks from before the stop.
  accumulator_ = 0;
}

void Director::end() { ending_ = true; }

void Director::performInEngineThread(std::function<void()> fn) {
  scheduler_->performFunctionInEngineThread(std::move(fn));
}

// Returns the number of ticks run. With ticks of 1/60 s and a limit of at least two per frame,
// 0.040 s from an empty accumulator gives two ticks and leaves about 0.0067 s for the next call.
int Director::mainLoop(double elapsedSeconds) {
  if (ending_) return 0;
  if (!animating_) {
    if (stopFramePending_) finishFrame();
    return 0;
  }
  accumulator_ += elapsedSeconds;
  int ticks = 0;
  if (fastForward_) {
    accumulator_ = 0;
    // The flags are tested before each tick because a step may end the engine, stop the animation
    // or leave fast forward.
    while (ticks < kFastForwardTicksPerFrame && fastForward_ && !ending_ && animating_) {
      ++ticks;
      step();
    }
    finishFrame();
    return ticks;
  }
  FrameTimes times;
  // A small tolerance keeps exact 1/60 s frames from missing a tick through rounding.
  while (accumulator_ + 1e-6 >= kTickSeconds && ticks < kMaxTicksPerFrame && !ending_ && animating_) {
    accumulator_ -= kTickSeconds;
    ++ticks;
    const auto start = std::chrono::steady_clock::now();
    step();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.ticks += took;
    times.slowestTick = std::max(times.slowestTick, took);
  }
  // The tolerance above can leave a tiny negative rest, which also becomes zero here.
  if (accumulator_ >= kTickSeconds || accumulator_ < 0) accumulator_ = 0;  // too far behind: drop the backlog
  if (ticks > 0) {
    const auto start = std::chrono::steady_clock::now();
    finishFrame();
    times.draw = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    lastFrame_ = times;
  }
  return ticks;
}

double Director::secondsUntilNextTick() const {
  if (ending_ || !animating_) return -1;
  // Uses the same tolerance as mainLoop, so waiting this long is enough for a tick; -1 means that
  // none is coming.
  return std::max(0.0, kTickSeconds - accumulator_ - 1e-6);
}

void Director::tick() {
  if (ending_) return;
  step();
  finishFrame();
}

void Director::tickWithoutDrawing() {
  if (!ending_) step();
}

void Director::step() {
  // Queued functions run where the platform's input does: before the tick proper.
  scheduler_->runQueuedFunctions();
  inTick_ = true;
  // The scene changes before actions and the scheduler run, so a new scene is entered ahead of the
  // updates of its first tick.
  applyPendingScene();
  float dt = static_cast<float>(kTickSeconds);
  actionManager_->update(dt * scheduler_->getTimeScale());
  scheduler_->update(dt);
  ++totalFrames_;
  AutoreleasePool::getInstance().clear();
  inTick_ = false;
  if (sceneReplaced_) {
    // Cleared before the hook, which runs only after the pool has let go of the old scene's
    // autoreleased objects.
    sceneReplaced_ = false;
    if (sceneReplacedHook_) sceneReplacedHook_();
  }
}

void Director::finishFrame() {
  stopFramePending_ = false;
  if (ending_) {
    if (runningScene_) {
      runningScene_->onExit();
      runningScene_->cleanup();
      runningScene_->release();
      // Cleared so that purge does not exit and release the scene again.
      runningScene_ = nullptr;
    }
    if (view_) view_->end();
    AutoreleasePool::getInstance().clear();
    return;
  }
  if (view_ && runningScene_) view_->render(runningScene_);
}

}  // namespace engine
