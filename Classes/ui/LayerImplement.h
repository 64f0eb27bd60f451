// The popup protocol shared by every screen and the game layer: a parent whose input stays
// locked while the popup is shown, a call-back run at close, and the gold and item labels
// refreshed along the chain of parents.
#pragma once

#include <functional>

namespace engine {
class Node;
namespace ui {
class TextBMFont;
}
}  // namespace engine

class LayerImplement {
 public:
  // Action tag of the pending lock decision on self().
  static constexpr int kLockDecisionTag = 39851;

  // The screen as an engine node (owned by the node tree); every operation below acts on it.
  virtual engine::Node* self() = 0;
  // Counts one lock; `deferred` leaves the pause to the next-frame decision, else pauses now.
  virtual void lockInput(bool deferred);
  // Drops one lock; the next-frame decision resumes input when no lock is left.
  virtual void unlockInput();
  // Schedules one decision (at most one pending) that pauses or resumes self()'s listeners.
  virtual void checkLock();
  // On the next frame: runs the close call-back, unlocks the parent, removes self().
  virtual void removeOnNext();
  // A full-screen touch-swallowing black layer of the given opacity under everything (z -100).
  virtual void createBlackMask(int opacity);
  // Shows the saved gold on goldLabel (if any), then asks the parent to do the same.
  virtual void goldNumUpdate();
  // Shows the saved item counts on itemLabels (those set), then asks the parent.
  virtual void itemNumUpdate();
  // The shown language changed: a screen that shows texts builds them anew; then the parent does.
  virtual void languageChanged();
  // The call-back run when the popup closes through removeOnNext.
  void setOverFunc(const std::function<void()>& func) { overFunc = func; }
  // How many locks are held on this layer now (0: its input is free).
  int getLockCount() const { return lockCount; }
  // Whether a press on this screen may act now: false once it is closing (removeOnNext) or when
  // another press already acted in this display frame, so the first decision wins. True claims
  // the frame.
  bool takeDecision();

 protected:
  // Builds a screen the way every screen's create does: construct, attach to the parent (locking
  // it), run the layer's set-up, autorelease. The set-up's result is not examined.
  template <class Screen>
  static Screen* createLayer(LayerImplement* parent, bool flag) {
    auto* screen = new Screen();
    screen->attachParent(parent, flag);
    screen->init();
    screen->autorelease();
    return screen;
  }
  // Stores the parent and locks it, as every screen's create() does before its set-up.
  void attachParent(LayerImplement* opener, bool deferred);
  ~LayerImplement() = default;

  int lockCount = 0;
  bool closing = false;
  unsigned long decisionFrame = 0;  // the director's frame of the last decision, plus one
  std::function<void()> overFunc;
  LayerImplement* parent = nullptr;
  engine::ui::TextBMFont* goldLabel = nullptr;
  engine::ui::TextBMFont* itemLabels[3] = {nullptr, nullptr, nullptr};
};
