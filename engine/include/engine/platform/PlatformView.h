// The view a game creates at launch when the director has none yet; each platform's build links
// its own (desktop: a window or headless surface; phone: the activity's window).
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/View.h"

namespace engine {

// Desktop: a window titled `title` of frame.size times zoom pixels (or, when the desktop runner
// was started headless, an off-screen view of that size). Phone: the full-screen window, whatever
// the frame asked for. Autoreleased: the director retains it through setView. Null (logged) when
// no view can be made. Engine thread, after SDL video is up.
View* createPlatformView(const std::string& title, const Rect& frame, float zoom);

}  // namespace engine
