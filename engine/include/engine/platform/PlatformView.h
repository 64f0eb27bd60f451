// The view a game creates at launch when the director has none yet.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/View.h"

namespace engine {

// A window titled `title` of frame.size times zoom pixels (or, when the desktop runner was
// started headless, an off-screen view of that size). Autoreleased: the director retains it
// through setView. Null (logged) when no view can be made. Engine thread, after SDL video is up.
View* createPlatformView(const std::string& title, const Rect& frame, float zoom);

}  // namespace engine
