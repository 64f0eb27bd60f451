// Small helpers every screen uses: button handlers that act on touch-ended after the button
// sound, printf-style names for pictures, and the level whose pictures are shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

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

// Shows `text` on a Text or TextBMFont node; any other node (or null) is left alone.
void setText(engine::Node* node, const std::string& text);

// A node found by name under root: `GameTool::findUINode` with a log line when absent.
engine::Node* find(engine::Node* root, const char* name);

// Lays `shown` out left to right around x = `centre`, `spacing` points apart; their y stays. A row
// that lost a button closes up instead of leaving an empty slot.
void centreRow(const std::vector<engine::Node*>& shown, float centre, float spacing);

// Runs `action` when the back key (Escape on a desktop) is released while `screen` takes input,
// and keeps the key from the screens beneath.
void onBackKey(engine::Node* screen, const std::function<void()>& action);

// `closeButton`'s press and the back key both run `close` after the button sound, once between
// them even when both come in one frame.
void closeOnBack(engine::Node* screen, engine::Node* closeButton, const std::function<void()>& close);

// The player's portrait as the cover and the summary show it: the appellation badge on `mask`
// (raised to z-order 5) and the current player's icon beneath the mask, in the mask's parent.
void addBadgeAndIcon(engine::Node* mask);
// The picture of the player's figure that the cards show.
std::string playerIconFile();

}  // namespace ScreenKit
