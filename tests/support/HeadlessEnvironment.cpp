// Every test program runs headless: SDL's off-screen video and dummy audio drivers, and a
// writable directory of its own, unless the caller's environment says otherwise.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("THREEBOARDS_DATA_DIR", THREEBOARDS_TEST_DATA_DIR, 0);
  }
};

const HeadlessEnvironment headlessEnvironment;

}  // namespace
