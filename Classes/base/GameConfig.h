// Settings of the game that are fixed at build time: its display name and version.
#pragma once

#include "engine/core/ApplicationName.h"

namespace GameConfig {

// The names the engine files the game's data and logs under; handed to engine::setApplicationName
// first thing at launch.
engine::ApplicationName applicationName();

// The name shown in the window title and by the about page.
const char* displayName();
// The version string of this build ("1.0.0").
const char* version();
// The store page the cover links to, from $THREEBOARDS_STORE_URL; "" when none is set (the cover
// then hides its store button).
const char* storePageUrl();

}  // namespace GameConfig
