// Settings of the game that are fixed at build time: its display name and version.
#pragma once

namespace GameConfig {

// The name shown in the window title and by the about page.
const char* displayName();
// The version string of this build ("1.0.0").
const char* version();
// The store page the cover links to, from $THREEBOARDS_STORE_URL; "" when none is set (the cover
// then hides its store button).
const char* storePageUrl();

}  // namespace GameConfig
