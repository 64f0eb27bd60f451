// The desktop's platform services when no Java side runs (no JVM, --no-java, the installed package):
// what the desktop's Java side does, done natively with the same files and payloads. Engine thread only.
#pragma once

#include <string>

namespace NativePlatform {

// Reads the log server settings (THREEBOARDS_LOG_URL, _PARAMS and _KEY, each falling back to the
// keys url, params and key of "logserver.properties" in `writableDir`, "" for the engine's writable
// directory) and starts the event-log client with them; nothing is posted without an address. Call
// once, before the launch.
void start(const std::string& writableDir);

// "appname" and "version" of this build; "" for any other name.
std::string appValue(const std::string& name);

// Appends "time name payload" (seconds since 1970) to "events.log" in the writable directory.
void recordEvent(const std::string& name, const std::string& payload);

// Opens a web address with the desktop's opener, never through a shell; anything but http(s), or no
// display to open it on, is refused and the player told.
void openAddress(const std::string& url);

// Copies the picture into the writable directory's "share" folder with `text` beside it
// ("<picture>.txt") and tells the player where it went.
void sharePicture(const std::string& text, const std::string& picturePath);

}  // namespace NativePlatform
