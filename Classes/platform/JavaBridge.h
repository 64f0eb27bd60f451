// Start-up of the Java side of the bridge in the desktop program.
#pragma once

#include <string>

// Starts the in-process JVM with the bridge classes in `jarPath`, binds the native methods and runs
// the desktop Java start-up over `writableDir` and `resourceRoot` ("" for the engine's writable
// directory and resource root), so the log client exists from then on.
// False (one log line) when there is no JVM or jar, and in a sanitizer build unless a JVM is already
// running: the game then runs with every bridge call skipped. Call once, from the engine thread
// (the desktop program calls it after its first frame is shown).
bool startJavaBridge(const std::string& jarPath, const std::string& writableDir = "",
                     const std::string& resourceRoot = "");
