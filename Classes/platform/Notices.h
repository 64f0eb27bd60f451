// The short texts the game shows when a press cannot do what it asks (or has done something the
// player cannot see), and the words of its confirm cards; all from the label table.
#pragma once

#include <string>

namespace Notices {

// Keys of the label table ("res/labelstring.xml").
enum Key : int {
  kNotEnoughGold = 10,
  kStoreNotOpened = 11,
  kPictureSaved = 12,  // "@s" is where the picture went
  kNoWindToBlock = 13,
  kWaitForTheThrow = 14,
  kLeaveQuestion = 15,
  kLeave = 16,
  kStay = 17,
  kNewGameQuestion = 18,
  kNewGame = 19,
  kInUse = 20,
  kOpenTwice = 21,
  kSaveUnreadable = 22,
  kSaveNotKeptAside = 23,
  kAllBoardsHoldAHoop = 24,
  kStorageRefused = 25,  // the browser keeps nothing of this visit
};

// The text under `key` with its first "@s" replaced by `detail`; the key itself (logged) when the
// table has no text for it, so a missing row still says something.
std::string text(Key key, const std::string& detail = "");
// Shows the text as a toast through the platform (the phone's toast, the desktop's card).
void show(Key key, const std::string& detail = "");
// When this run keeps no progress, says why on a toast (shown at the start, over the cover);
// nothing otherwise.
void showProgressNotKept();

}  // namespace Notices
