/*
 * Implements actions that change a Node over time or at one moment, and composites that run other
 * actions. For a timed action, step() adds up the elapsed time and passes update() a progress from
 * 0 to 1. Sequence, Spawn and Repeat drive their children through update() with progress worked
 * out from their own, while RepeatForever steps its child with real time. startWithTarget must
 * come before either, since it records the node and the starting values. A null target_ means
 * stopped, and composites test it after running a child, because a call-back may stop them. The
 * create functions return autoreleased objects, and composites retain their children.
 */
#include "engine/core/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {
namespace {

// Fixed ticks add up to a duration only within rounding; this ends a 1 s action on tick 60.
constexpr float kTimeEpsilon = 1e-4f;

// Gives the creator's reference to the autorelease mechanism, so whoever keeps the action must
// retain it.
template <class T>
T* autoreleased(T* action) {
  action->autorelease();
  return action;
}

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// --- Action ---

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
  // Kept after stop(), which clears only target_.
  originalTarget_ = target;
  target_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

// --- ActionInterval ---

bool ActionInterval::initWithDuration(float d) {
  duration_ = std::max(d, 0.0f);
  elapsed_ = 0;
  firstTick_ = true;
  return true;
}

// The tolerance means that an elapsed time of 0.99995 already completes a 1 s action. A zero
// duration counts as done from the start.
bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

// Resetting the clock here lets the same object run again, as RepeatForever does with its child.
void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  firstTick_ = true;
}

void ActionInterval::step(float dt) {
  firstTick_ = false;
  elapsed_ += dt;
  // A zero duration goes straight to 1, which avoids dividing by zero.
  float t = duration_ > 0 ? clamp01(elapsed_ / duration_) : 1.0f;
  // Within the tolerance the progress can still be just below 1; raising it makes the last update
  // land on the end value.
  if (isDone()) t = 1.0f;
  update(t);
}

// --- ActionInstant ---

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float) {
  // Set before update(), which may run a call-back that releases this action.
  done_ = true;
  update(1.0f);
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
  // The child must not be null. It is retained here and released in the destructor.
  auto* r = new RepeatForever();
  r->inner_ = action;
  action->retain();
  return autoreleased(r);
}

RepeatForever::~RepeatForever() {
  if (inner_) inner_->release();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
  inner_->step(dt);
  if (!target_) return;  // stopped from inside the inner action
  if (inner_->isDone()) {
    // Time left over from a finished round goes into the next, so the rhythm does not drift: if a
    // 1 s child reaches 1.01 s, the new round starts with 0.01 s. This happens at most once per
    // tick, so a very short child cannot loop here.
    float overshoot = std::max(0.0f, inner_->getElapsed() - inner_->getDuration());
    inner_->startWithTarget(target_);
    if (overshoot > kTimeEpsilon) inner_->step(overshoot);
  }
}

void RepeatForever::stop() {
  // The child may already have been stopped, so its target is checked to avoid stopping it twice.
  if (inner_->getTarget()) inner_->stop();
  ActionInterval::stop();
}

// --- MoveTo / MoveBy ---

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  auto* a = new MoveTo();
  a->initWithDuration(duration);
  a->end_ = position;
  return autoreleased(a);
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

// The path is worked out from where the node is now, not when the action was created, so a reused
// or queued move starts from the current position.
void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
  delta_ = end_ - start_;
}

void MoveTo::update(float t) {
  // Writes an absolute position, so moves made by others in the meantime are overwritten, unlike
  // in MoveBy.
  if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  auto* a = new MoveBy();
  a->initWithDuration(duration);
  a->delta_ = delta;
  return autoreleased(a);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // previous_ holds the position last written by this action; any difference found later is a move
  // made by someone else.
  start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
  if (!target_) return;
  // Moves made by others during the action (another MoveBy, physics) add up with ours.
  start_ += target_->getPosition() - previous_;
  // Example with a delta of 10 from 0: at t 0.5 it writes 5. If another action moves the node to
  // 7, start_ becomes 2, and t 0.6 gives 2 + 6 = 8.
  Vec2 now = start_ + delta_ * t;
  target_->setPosition(now);
  previous_ = now;
}

// --- ScaleTo / ScaleBy ---

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
  auto* a = new ScaleTo();
  a->initWithDuration(duration);
  a->endX_ = sx;
  a->endY_ = sy;
  return autoreleased(a);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  target_->setScaleX(startX_ + (endX_ - startX_) * t);
  target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
  auto* a = new ScaleBy();
  a->initWithDuration(duration);
  a->byX_ = sx;
  a->byY_ = sy;
  return autoreleased(a);
}

ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }

// Turns the factors into end values: scale 2 with factor 1.5 ends at 3. They are computed at each
// start, so repeating the action compounds, and a factor of 2 goes 1, 2, 4.
void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  endX_ = startX_ * byX_;
  endY_ = startY_ * byY_;
}

// --- RotateTo / RotateBy ---

RotateTo* RotateTo::create(float duration, float degrees) {
  auto* a = new RotateTo();
  a->initWithDuration(duration);
  a->end_ = degrees;
  return autoreleased(a);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

// Picks the shorter way round. From 350 to 10 the difference of -340 becomes 20, so the node turns
// forward and ends at 370, the same heading as 10. fmod first drops whole turns, so 710 also
// starts at 350.
void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = std::fmod(target->getRotation(), 360.0f);
  delta_ = end_ - start_;
  while (delta_ > 180.0f) delta_ -= 360.0f;
  while (delta_ < -180.0f) delta_ += 360.0f;
}

void RotateTo::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
  auto* a = new RotateBy();
  a->initWithDuration(duration);
  a->delta_ = deltaDegrees;
  return autoreleased(a);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }

// The angle is neither reduced nor wrapped, so a delta of 720 makes two full turns.
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

// --- fades ---

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
  auto* a = new FadeTo();
  a->initWithDuration(duration);
  a->to_ = opacity;
  return autoreleased(a);
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (!target_) return;
  float value = from_ + (static_cast<float>(to_) - from_) * t;
  // Rounded to the nearest step: halfway from 0 to 255 is 127.5, which gives 128.
  target_->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f))));
}

FadeIn* FadeIn::create(float duration) {
  auto* a = new FadeIn();
  a->initWithDuration(duration);
  a->to_ = 255;
  return autoreleased(a);
}

FadeIn* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float duration) {
  auto* a = new FadeOut();
  a->initWithDuration(duration);
  a->to_ = 0;
  return autoreleased(a);
}

FadeOut* FadeOut::clone() const { return create(duration_); }

// --- Blink ---

Blink* Blink::create(float duration, int times) {
  auto* a = new Blink();
  a->initWithDuration(duration);
  // At least one blink, since update() divides by this number.
  a->times_ = std::max(times, 1);
  return autoreleased(a);
}

Blink* Blink::clone() const { return create(duration_, times_); }

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
  // A finished blink no longer toggles; stop() puts back the visibility found at the start.
  if (!target_ || isDone()) return;
  float slice = 1.0f / static_cast<float>(times_);
  float phase = std::fmod(t, slice);
  // Each slice is hidden in its first half and shown in its second. With 2 blinks a slice is 0.5,
  // so t 0.1 hides the node and t 0.4 shows it.
  target_->setVisible(phase > slice / 2.0f);
}

void Blink::stop() {
  // Must come before the base stop(), which clears target_.
  if (target_) target_->setVisible(originalVisible_);
  ActionInterval::stop();
}

// --- DelayTime ---

DelayTime* DelayTime::create(float duration) {
  auto* a = new DelayTime();
  a->initWithDuration(duration);
  return autoreleased(a);
}

DelayTime* DelayTime::clone() const { return create(duration_); }

// --- Sequence ---

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

// Null entries are skipped. ends_ holds the running total for each child: durations 1, 0 and 2
// give 1, 1 and 3, so an instant shares its end with the child before it.
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* s = new Sequence();
  float total = 0;
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    a->retain();
    s->actions_.push_back(a);
    total += a->getDuration();
    s->ends_.push_back(total);
  }
  s->initWithDuration(total);
  return autoreleased(s);
}

Sequence::~Sequence() {
  for (FiniteTimeAction* a : actions_) a->release();
}

Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> copies;
  // The children are cloned too, because an action holds the state of one run and cannot be shared
  // between two sequences.
  for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
  return create(copies);
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No child has started yet. Each one starts when its turn comes, so it reads the node as its
  // predecessors left it.
  current_ = -1;
}

// One call may pass through several children. With ends 1, 1 and 3 and now at 1.1, the first child
// is completed and stopped, the instant runs, and the third starts with (1.1 - 1) / 2 = 0.05.
void Sequence::update(float t) {
  if (actions_.empty() || !target_) return;
  float now = t * duration_;
  const int last = static_cast<int>(actions_.size()) - 1;
  while (target_) {
    if (current_ < 0) {
      current_ = 0;
      actions_[0]->startWithTarget(target_);
    }
    FiniteTimeAction* action = actions_[current_];
    float begin = current_ == 0 ? 0.0f : ends_[current_ - 1];
    // The test for t covers rounding in the sums, so the final update reaches every remaining
    // child.
    bool finished = now + kTimeEpsilon >= ends_[current_] || t >= 1.0f;
    // The last child is not stopped here; that is left to stop().
    if (finished && current_ < last) {
      action->update(1.0f);
      if (!target_) return;  // a call-back stopped this sequence
      action->stop();
      ++current_;
      actions_[current_]->startWithTarget(target_);
      continue;
    }
    float d = action->getDuration();
    float local = finished || d <= 0 ? 1.0f : clamp01((now - begin) / d);
    action->update(local);
    return;
  }
}

void Sequence::stop() {
  // current_ is -1 if no update has run, and a child without a target has been stopped already.
  if (current_ >= 0 && current_ < static_cast<int>(actions_.size()) && actions_[current_]->getTarget()) {
    actions_[current_]->stop();
  }
  ActionInterval::stop();
}

// --- Spawn ---

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

// Lasts as long as its longest child; null entries are skipped.
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* s = new Spawn();
  float longest = 0;
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    a->retain();
    s->actions_.push_back(a);
    longest = std::max(longest, a->getDuration());
  }
  s->initWithDuration(longest);
  return autoreleased(s);
}

Spawn::~Spawn() {
  for (FiniteTimeAction* a : actions_) a->release();
}

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
  return create(copies);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
  float now = t * duration_;
  for (FiniteTimeAction* a : actions_) {
    if (!target_) return;
    // A cleared target marks a child that finished early. With children of 1 s and 3 s, at 1.5 s
    // the first gets 1 and is stopped, and later updates pass it by.
    if (!a->getTarget()) continue;  // already finished
    float d = a->getDuration();
    float local = d > 0 ? clamp01(now / d) : 1.0f;
    a->update(local);
    // If the update stopped this Spawn, stop() has already dealt with the children.
    if (local >= 1.0f && target_) a->stop();
  }
}

void Spawn::stop() {
  for (FiniteTimeAction* a : actions_) {
    if (a->getTarget()) a->stop();
  }
  ActionInterval::stop();
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  auto* r = new Repeat();
  action->retain();
  r->inner_ = action;
  r->times_ = std::max(times, 1u);
  r->initWithDuration(action->getDuration() * static_cast<float>(r->times_));
  return autoreleased(r);
}

Repeat::~Repeat() {
  if (inner_) inner_->release();
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  total_ = 0;
  inner_->startWithTarget(target);
}

void Repeat::update(float t) {
  float d = inner_->getDuration();
  float now = t * duration_;
  // Rounds that should be complete by now. For a 1 s child at 2.2 s this is 2: the loop completes
  // those still open, then the third round gets 0.2. A child without duration has all its rounds
  // due at once.
  unsigned due = d > 0 ? static_cast<unsigned>((now + kTimeEpsilon) / d) : times_;
  if (t >= 1.0f) due = times_;
  while (total_ < due && total_ < times_ && target_) {
    inner_->update(1.0f);
    if (!target_) return;
    inner_->stop();
    ++total_;
    // Each round restarts the child, so relative actions build on the previous round. After the
    // last round it stays stopped.
    if (total_ < times_) inner_->startWithTarget(target_);
  }
  if (total_ < times_ && target_ && d > 0) inner_->update(clamp01((now - total_ * d) / d));
}

void Repeat::stop() {
  if (inner_->getTarget()) inner_->stop();
  ActionInterval::stop();
}

// Goes by completed rounds instead of elapsed time, so the action cannot end with a round still
// owed.
bool Repeat::isDone() const { return total_ >= times_; }

// --- instants ---

CallFunc* CallFunc::create(const std::function<void()>& fn) {
  auto* a = new CallFunc();
  a->fn_ = fn;
  return autoreleased(a);
}

CallFunc* CallFunc::clone() const { return create(fn_); }

// An empty function is allowed and does nothing.
void CallFunc::update(float) {
  if (!fn_) return;
  std::function<void()> fn = fn_;  // the call may release this action
  fn();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
  auto* a = new RemoveSelf();
  a->cleanup_ = cleanup;
  return autoreleased(a);
}

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

void RemoveSelf::update(float) {
  if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

// Show and Hide carry no settings, so a clone is simply a new object.
Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return create(); }
void Show::update(float) {
  if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return create(); }
void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

}  // namespace engine
