// Easing wrappers: they run an inner interval action with its progress reshaped.
#pragma once

#include "engine/core/Action.h"

namespace engine {

// Maps linear progress t in [0, 1] to eased progress.
namespace easing {
// The curves are free functions of t, with rate or period passed on each call, so they can be used
// without building an action.
float in(float t, float rate);
float out(float t, float rate);
float inOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
}  // namespace easing

// Being an ActionInterval itself, a wrapper can be passed to another ease's create() or placed in
// a Sequence. It stays abstract: a concrete ease supplies clone() and ease().
class ActionEase : public ActionInterval {
 public:
  // Start and stop are overridden because the inner action has its own target_, which the base
  // versions know nothing about.
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  ActionInterval* getInnerAction() const { return inner_; }
  ~ActionEase() override;

 protected:
  bool initWithAction(ActionInterval* action);
  // The only part that differs between curves. It is const, so progress has to be computed from t
  // and the stored parameter, not accumulated between calls.
  virtual float ease(float t) const = 0;
  // Null until an action is set. A raw pointer to a reference-counted object, so its count is not
  // adjusted automatically.
  ActionInterval* inner_ = nullptr;
};

// Easing with a rate (in, out, in-out) or a period (elastic).
#define ENGINE_DECLARE_EASE(Name)                \
  class Name : public ActionEase {               \
   public:                                       \
    static Name* create(ActionInterval* action); \
    Name* clone() const override;                \
                                                 \
   protected:                                    \
    float ease(float t) const override;          \
  };
// Default is used twice, for the create() argument and the field. With (EaseElasticIn, period,
// 0.3f), Param##_ becomes period_, starting at 0.3f.
#define ENGINE_DECLARE_EASE_PARAM(Name, Param, Default)                 \
  class Name : public ActionEase {                                      \
   public:                                                              \
    static Name* create(ActionInterval* action, float Param = Default); \
    Name* clone() const override;                                       \
                                                                        \
   protected:                                                           \
    float ease(float t) const override;                                 \
    float Param##_ = Default;                                           \
  };

// The macro bodies end in a semicolon, so these lines have none. Each class declared here needs
// its own create(), clone() and ease() definitions.
ENGINE_DECLARE_EASE_PARAM(EaseIn, rate, 2.0f)
ENGINE_DECLARE_EASE_PARAM(EaseOut, rate, 2.0f)
ENGINE_DECLARE_EASE_PARAM(EaseInOut, rate, 2.0f)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE_PARAM(EaseElasticIn, period, 0.3f)
ENGINE_DECLARE_EASE_PARAM(EaseElasticOut, period, 0.3f)
ENGINE_DECLARE_EASE_PARAM(EaseElasticInOut, period, 0.3f)
ENGINE_DECLARE_EASE(EaseBounceIn)
ENGINE_DECLARE_EASE(EaseBounceOut)
ENGINE_DECLARE_EASE(EaseBounceInOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)

#undef ENGINE_DECLARE_EASE
#undef ENGINE_DECLARE_EASE_PARAM

}  // namespace engine
