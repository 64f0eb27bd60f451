// What the player sees of replays: the summary's "watch" button (drawn in the sheet like the other
// buttons), and over a replay a banner saying so with a "skip" button. Texts come from the label table.
#pragma once

#include <functional>

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace ReplayControls {

// Above every screen the game opens over a replay.
constexpr int kZOrder = 1000;

// The banner and the skip button for a replay (autoreleased; the caller adds it to the scene).
// Touches never reach it: the replay reads them through the input gate (hitsSkip).
engine::Node* create();
// True when `point` (design points) lies on the skip button of `controls`.
bool hitsSkip(engine::Node* controls, const engine::Vec2& point);
// Adds the watch button to the summary's panel, so it moves with the panel; `watch` runs when it
// is pressed.
void addWatchButton(engine::Node* panel, const std::function<void()>& watch);

}  // namespace ReplayControls
