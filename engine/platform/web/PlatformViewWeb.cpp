// The web build's view for a launch: the page's canvas, whatever the frame asked for.
#include "engine/platform/PlatformView.h"
#include "engine/platform/WebView.h"

namespace engine {

View* createPlatformView(const std::string& title, const Rect&, float) { return WebView::create(title); }

}  // namespace engine
