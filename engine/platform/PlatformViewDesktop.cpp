// The desktop build's view for a launch: windowed, or off-screen when the runner is headless.
#include "engine/platform/DesktopRunner.h"
#include "engine/platform/DesktopView.h"
#include "engine/platform/PlatformView.h"

namespace engine {

View* createPlatformView(const std::string& title, const Rect& frame, float zoom) {
  const DesktopOptions* options = currentDesktopOptions();
  const Size size = frame.size * (zoom > 0 ? zoom : 1.0f);
  if (options && options->headless) return DesktopView::createHeadless(size);
  return DesktopView::createWindowed(title, size, options && options->fullscreen,
                                     options ? options->renderer : "auto");
}

}  // namespace engine
