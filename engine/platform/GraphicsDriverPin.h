// Keeps the system's GL drivers that a window's renderer loaded mapped until the process ends.
#pragma once

namespace engine {

// Mesa's drivers keep state made once per process that only their unloading at exit lets go of;
// a leak checker that runs after that unload finds it lost (with no stack it could be told
// apart by) and fails every windowed sanitizer run. Pinned, the state stays reachable.
void keepGraphicsDriversLoaded();

}  // namespace engine
