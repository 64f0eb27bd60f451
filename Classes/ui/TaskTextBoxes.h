// Where each screen shows a task text: font, size and the box it must fit. The screens build their
// labels from these, and the content build measures every task text against them.
#pragma once

namespace TaskTextBoxes {

// A system-font text box: the text wraps at `wrapWidth` points (0: one line, no wrapping) and may
// take at most `maxLines` lines.
struct Box {
  const char* font;
  float fontSize;
  float wrapWidth;
  int maxLines;
};

// The in-game tip: the short text on one line over the band "rect.png" stretched to the right of
// the task icon. Positions are in the icon's space; the band's width is its picture's times kTipScaleX.
constexpr Box kTip{"Arial", 28, 0, 1};
constexpr float kTipBandX = 80.0f;
constexpr float kTipTextX = 90.0f;
constexpr float kTipCentreY = 53.0f;
constexpr float kTipScaleX = 11.0f;
constexpr float kTipScaleY = 1.6f;
// Band left after the text's end, in points.
constexpr float kTipEndMargin = 6.0f;

// A row of the task ladder: the short text with its line break, left of the tick box.
constexpr Box kLadderRow{"Arial", 36, 350, 2};
// A row of the help page: the long text.
constexpr Box kHelpRow{"Arial", 26, 400, 3};

// The count of a task drawn on its icon frame (ladder, pause and help rows, and the game's column
// of tasks): font, scale and place in the frame, whose box it must not leave.
constexpr const char* kCounterFrame = "taskbound.png";
constexpr const char* kCounterFont = "res/font/cheertext.fnt";
constexpr float kCounterScale = 0.5f;
constexpr float kCounterX = 52.0f;
constexpr float kCounterY = 20.0f;

}  // namespace TaskTextBoxes
