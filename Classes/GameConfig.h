// Settings of the game that are fixed at build time: its display name and version.
#pragma once

namespace GameConfig {

// The name shown in the window title and by the about page.
const char* displayName();
// The version string of this build ("1.0.0").
const char* version();

}  // namespace GameConfig
