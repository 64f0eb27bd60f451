// What a desktop shows for the platform calls that a phone answers with its own toast and dialog:
// the desktop's Java side calls back into these (through the bridge's desktop natives), and the
// game calls them itself when no Java side is running. Engine thread only.
#pragma once

#include <string>

namespace DesktopPlatformUi {

// The toast card (the phone's toast).
void showToast(const std::string& message);
// The confirm card before leaving (the phone's quit dialog): leaving ends the game as the Java
// side's gameEnd(false) does; staying changes nothing.
void askBeforeLeaving();
// The address handed to openUrl could not be opened: says so on a toast.
void reportAddressNotOpened(const std::string& url);
// A shared picture was kept at `path`: says where on a toast.
void reportPictureSaved(const std::string& path);

}  // namespace DesktopPlatformUi
