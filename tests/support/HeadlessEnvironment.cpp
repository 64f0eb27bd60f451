// Every test program runs headless: no display, no sound card, and a writable directory of its own.
// Set before main, so it holds under ctest and when a test program is run by hand; a variable
// already set (for instance to watch a test in a real window) is left as it is.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("THREEBOARDS_DATA_DIR", THREEBOARDS_TEST_DATA_DIR, 0);
  }
};

const HeadlessEnvironment environment;

}  // namespace
