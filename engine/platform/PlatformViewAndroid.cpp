// The phone build's view for a launch: the activity's full-screen window; frame and zoom are the
// surface's own.
#include "engine/platform/AndroidView.h"
#include "engine/platform/PlatformView.h"

namespace engine {

View* createPlatformView(const std::string& title, const Rect&, float) { return AndroidView::create(title); }

}  // namespace engine
