// A small card drawn by the game that asks before something that cannot be undone (leaving the
// game, throwing a game in play away). Its confirm button acts; its other button, a tap anywhere
// else or any other key dismisses it. It sits over every screen and takes every touch and key
// while shown, so nothing underneath reacts to the answer.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace engine {
class Event;
class Touch;
enum class KeyCode;
}  // namespace engine

class ConfirmCard : public engine::Node {
 public:
  // Name and z-order of the card in the running scene.
  static constexpr char kNodeName[] = "ConfirmCard";
  static constexpr int kZOrder = 900;

  struct Words {
    std::string question, confirm, dismiss;
  };

  // Shows the card on the running scene (replacing one shown) and returns it (owned by the scene),
  // or null with no running scene. `onConfirm` runs once, after the card has gone; the back key
  // confirms when `backConfirms`, else it dismisses. Engine thread only.
  static ConfirmCard* show(const Words& words, bool backConfirms, const std::function<void()>& onConfirm);

  // Where the two buttons sit, in the card's (and the design view's) points.
  const engine::Rect& getConfirmArea() const { return confirmArea_; }
  const engine::Rect& getDismissArea() const { return dismissArea_; }

 private:
  ConfirmCard() = default;
  void build(const Words& words);
  void answer(bool confirmed);

  std::function<void()> onConfirm_;
  bool backConfirms_ = false;
  bool answered_ = false;
  engine::Rect confirmArea_, dismissArea_;
};
