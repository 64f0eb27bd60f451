/*
 * Shows platform messages as the game's own toasts and cards. Confirming the leave card only
 * schedules the end of the game.
 */
#include "DesktopPlatformUi.h"

#include "ConfirmCard.h"
#include "GameEnding.h"
#include "Notices.h"
#include "Toast.h"
#include "engine/core/Log.h"

namespace DesktopPlatformUi {

void showToast(const std::string& message) { Toast::show(message); }

void askBeforeLeaving() {
  ConfirmCard::show(
      {Notices::text(Notices::kLeaveQuestion), Notices::text(Notices::kLeave), Notices::text(Notices::kStay)},
      true, [] { scheduleGameEnd(); });
}

// The address goes to the log only; the toast gets a fixed notice without it.
void reportAddressNotOpened(const std::string& url) {
  engine::logWarn("platform", "address not opened: %s", url.c_str());
  Notices::show(Notices::kStoreNotOpened);
}

void reportPictureSaved(const std::string& path) { Notices::show(Notices::kPictureSaved, path); }

}  // namespace DesktopPlatformUi
