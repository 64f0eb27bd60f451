// The application base: hooks that the platform calls at launch, background and foreground.
#pragma once

namespace engine {

struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
 public:
  Application();
  virtual ~Application();
  // The one application object, or null.
  static Application* getInstance();

  // Asked before the surface exists.
  virtual void initSurfaceAttributes() {}
  // Once, when launching is done; false aborts the launch.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // The colour, depth and stencil bits the game asks for, set from initSurfaceAttributes(); kept for
  // a platform view that makes its own surface (the desktop renderer picks its own).
  static void setSurfaceAttributes(const SurfaceAttributes& attributes);
  static SurfaceAttributes getSurfaceAttributes();
};

}  // namespace engine
