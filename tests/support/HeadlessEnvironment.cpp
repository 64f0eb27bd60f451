// Every test program runs headless: SDL's off-screen video and dummy audio drivers, and a
// writable directory of its own, unless the caller's environment says otherwise. Objects a test
// autoreleased outside a frame are released when the tests are over, as the next frame would.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/ApplicationName.h"
#include "engine/core/Ref.h"

namespace {

struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("THREEBOARDS_DATA_DIR", THREEBOARDS_TEST_DATA_DIR, 0);
    engine::ApplicationName name;
    name.dataFolder = "threeboards";
    name.dataDirVariable = "THREEBOARDS_DATA_DIR";
    engine::setApplicationName(name);
  }
};

const HeadlessEnvironment headlessEnvironment;

class DrainAutoreleasePool : public ::testing::Environment {
 public:
  void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
};

[[maybe_unused]] ::testing::Environment* const drainPool =
    ::testing::AddGlobalTestEnvironment(new DrainAutoreleasePool);

}  // namespace
