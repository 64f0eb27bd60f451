// The one gate every live input passes on its way to the game: a watcher may see each touch
// phase (in design points), key and focus change to record it, or hold it back while a
// recorded game plays. Input fed back from a recording passes without being shown.
#pragma once

#include <functional>

#include "engine/core/Math.h"

namespace engine {

struct InputRecord {
  enum class Kind : unsigned char {
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCancelled,
    KeyPressed,
    KeyReleased,
    FocusLost,
    FocusGained,
    Scroll,  // a mouse wheel turn
  };
  Kind kind = Kind::TouchBegan;
  int code = 0;  // touch id, or the KeyCode of a key; 0 for focus changes and scrolls
  Vec2 point;    // design points (touches and scrolls)
  Vec2 notches;  // a scroll's turn (y > 0 away from the player)
};

// Sees a live input before the game does; returns false to hold it back.
using InputWatcher = std::function<bool(const InputRecord&)>;

// Installs the watcher (an empty function removes it). Engine thread.
void setInputWatcher(InputWatcher watcher);
// True when `input` may reach the game: no watcher, input being fed back, or the watcher admits it.
// The view, the event dispatcher's key path and the application's focus hooks ask it.
bool admitInput(const InputRecord& input);

// True while input is being fed back (a FedBackInput lives).
bool isFeedingBack();

// While one lives, admitInput lets everything through unseen: a replay feeding what it recorded.
class FedBackInput {
 public:
  FedBackInput();
  ~FedBackInput();
  FedBackInput(const FedBackInput&) = delete;
  FedBackInput& operator=(const FedBackInput&) = delete;
};

}  // namespace engine
