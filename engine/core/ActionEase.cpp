/*
 * Changes the pace of another action by bending its progress. An ease runs as an interval as long
 * as its inner action; on each update it passes the progress through a curve and hands the result
 * to the inner action, which does the real work. The curves are plain functions of progress from 0
 * to 1, and two macros join each one to a class with its create, clone and ease methods. Start and
 * stop are passed on too, so both actions share a target.
 */
#include "engine/core/ActionEase.h"

#include <cmath>

namespace engine {
namespace easing {
namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kTwoPi = 2.0f * kPi;

}  // namespace

float in(float t, float rate) { return std::pow(t, rate); }

// The inverse of `in` at the same rate: with rate 2, 0.5 gives 0.25 there and about 0.71 here.
float out(float t, float rate) { return std::pow(t, 1.0f / rate); }

float inOut(float t, float rate) {
  t *= 2;
  if (t < 1) return 0.5f * std::pow(t, rate);
  return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

float sineIn(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
float sineOut(float t) { return std::sin(t * kPi / 2.0f); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }

// Dips below 0 before moving forward: 0.5 gives about -0.088. backOut mirrors it and passes 1, so
// inner actions get values outside 0 to 1.
float backIn(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

float backOut(float t) {
  t -= 1;
  return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

float backInOut(float t) {
  // Both halves use this larger factor, since each is scaled down by 2. They meet at 0.5.
  const float o = kBackOvershoot * 1.525f;
  t *= 2;
  if (t < 1) return (t * t * ((o + 1) * t - o)) / 2;
  t -= 2;
  return (t * t * ((o + 1) * t + o)) / 2 + 1;
}

float elasticIn(float t, float period) {
  // The ends are returned as they are because the formula misses them slightly: at 0 it leaves a
  // wave of size 2^-10. The period is a divisor, so it must not be 0.
  if (t == 0 || t == 1) return t;
  // A quarter period shifts the sine to -1 where the swing is widest, which makes elasticIn reach
  // exactly 1 and elasticOut start from 0.
  float s = period / 4;
  t -= 1;
  return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / period);
}

float elasticOut(float t, float period) {
  if (t == 0 || t == 1) return t;
  float s = period / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / period) + 1;
}

float elasticInOut(float t, float period) {
  if (t == 0 || t == 1) return t;
  float s = period / 4;
  t = t * 2 - 1;
  if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / period);
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / period) * 0.5f + 1;
}

// Four parabolas, one per bounce. 7.5625 is 2.75 squared, so the first reaches 1 at 1/2.75. The
// others dip to 0.75, 0.9375 and 0.984375 and return to 1 at their edges, so the curve has no
// jumps.
float bounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1 - bounceOut(1 - t); }

float bounceInOut(float t) {
  if (t < 0.5f) return bounceIn(t * 2) * 0.5f;
  return bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}

// The test for 0 is needed because the power gives 2^-10, about 0.001, there; exponentialOut has
// the same gap at 1.
float exponentialIn(float t) { return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float exponentialOut(float t) { return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }

float exponentialInOut(float t) {
  if (t == 0 || t == 1) return t;
  t *= 2;
  if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
  return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

}  // namespace easing

// Takes its own reference to the inner action, released in the destructor, and copies its
// duration. Null is refused with false.
bool ActionEase::initWithAction(ActionInterval* action) {
  if (!action) return false;
  action->retain();
  inner_ = action;
  return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
  if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionEase::stop() {
  // An inner action without a target is left alone.
  if (inner_->getTarget()) inner_->stop();
  ActionInterval::stop();
}

// `ease` is supplied by the concrete class, so this one step serves every curve.
void ActionEase::update(float t) { inner_->update(ease(t)); }

// The new object is autoreleased, so a caller who keeps it must retain it. clone also clones the
// inner action, so the two eases do not share its running state.
#define ENGINE_DEFINE_EASE(Name, expr)                          \
  Name* Name::create(ActionInterval* action) {                  \
    auto* e = new Name();                                       \
    e->initWithAction(action);                                  \
    e->autorelease();                                           \
    return e;                                                   \
  }                                                             \
  Name* Name::clone() const { return create(inner_->clone()); } \
  float Name::ease(float t) const { return expr; }

// Param is both the argument name and, with an underscore pasted on, the member it is stored in:
// `rate` needs a member `rate_`. clone passes the stored value on.
#define ENGINE_DEFINE_EASE_PARAM(Name, Param, expr)                       \
  Name* Name::create(ActionInterval* action, float Param) {               \
    auto* e = new Name();                                                 \
    e->initWithAction(action);                                            \
    e->Param##_ = Param;                                                  \
    e->autorelease();                                                     \
    return e;                                                             \
  }                                                                       \
  Name* Name::clone() const { return create(inner_->clone(), Param##_); } \
  float Name::ease(float t) const { return expr; }

// The last argument becomes the body of ease, so it can use `t` and the class's own member.
ENGINE_DEFINE_EASE_PARAM(EaseIn, rate, easing::in(t, rate_))
ENGINE_DEFINE_EASE_PARAM(EaseOut, rate, easing::out(t, rate_))
ENGINE_DEFINE_EASE_PARAM(EaseInOut, rate, easing::inOut(t, rate_))
ENGINE_DEFINE_EASE(EaseSineIn, easing::sineIn(t))
ENGINE_DEFINE_EASE(EaseSineOut, easing::sineOut(t))
ENGINE_DEFINE_EASE(EaseSineInOut, easing::sineInOut(t))
ENGINE_DEFINE_EASE(EaseBackIn, easing::backIn(t))
ENGINE_DEFINE_EASE(EaseBackOut, easing::backOut(t))
ENGINE_DEFINE_EASE(EaseBackInOut, easing::backInOut(t))
ENGINE_DEFINE_EASE_PARAM(EaseElasticIn, period, easing::elasticIn(t, period_))
ENGINE_DEFINE_EASE_PARAM(EaseElasticOut, period, easing::elasticOut(t, period_))
ENGINE_DEFINE_EASE_PARAM(EaseElasticInOut, period, easing::elasticInOut(t, period_))
ENGINE_DEFINE_EASE(EaseBounceIn, easing::bounceIn(t))
ENGINE_DEFINE_EASE(EaseBounceOut, easing::bounceOut(t))
ENGINE_DEFINE_EASE(EaseBounceInOut, easing::bounceInOut(t))
ENGINE_DEFINE_EASE(EaseExponentialIn, easing::exponentialIn(t))
ENGINE_DEFINE_EASE(EaseExponentialOut, easing::exponentialOut(t))
ENGINE_DEFINE_EASE(EaseExponentialInOut, easing::exponentialInOut(t))

#undef ENGINE_DEFINE_EASE
#undef ENGINE_DEFINE_EASE_PARAM

}  // namespace engine
