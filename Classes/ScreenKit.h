// Small helpers every screen uses: button handlers that act on touch-ended after the button
// sound, printf-style names for pictures, and the level whose pictures are shown.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace ScreenKit {

// Makes `node` (a widget) run `action` when a touch ends on it, after the "button" sound; the
// other touch phases do nothing. A node that is not a widget is logged and left alone.
void onButtonEnded(engine::Node* node, const std::function<void()>& action);

// printf-style formatting of one integer into a name ("appellation%d.png").
std::string format(const char* pattern, int value);

// The appellation level whose pictures are shown: save key 2, at most 14 (past the last level
// the last level's pictures stand).
int shownLevel();

// The root of a layout file, found by name: `GameTool::findUINode` with a log line when absent.
engine::Node* find(engine::Node* root, const char* name);

}  // namespace ScreenKit
