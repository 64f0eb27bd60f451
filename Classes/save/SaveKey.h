// The keys of the save table (PlayerData): every read and write of a saved value names its key
// here. The numbers are what the save file stores, so they never change.
#pragma once

namespace SaveKey {

constexpr int kGold = 0;
constexpr int kBestScore = 1;
constexpr int kLevel = 2;         // appellation level: the task level being played
constexpr int kDoneTaskMask = 3;  // bit i: the level's i-th task (ascending id) is done
constexpr int kMusicOn = 4;
constexpr int kSoundOn = 5;
constexpr int kBallTutorialShown = 6;
constexpr int kBasketTutorialShown = 7;
constexpr int kGiftPackTaken = 8;  // the one-time gift pack (type 1) was granted
constexpr int kFirstItemCount = 100;
constexpr int kItemKinds = 3;
constexpr int kPlayer = 200;  // the chosen player
constexpr int kFirstPlayerOwned = 201;
constexpr int kBackground = 300;  // the chosen background; 0 picks an owned one per game
constexpr int kFirstBackgroundOwned = 301;
constexpr int kLanguage = 400;  // the shown language's code as text; absent or empty: the system's

// Stock of item `index` (0 to 2).
constexpr int itemCount(int index) { return kFirstItemCount + index; }
// Whether player `index` is owned.
constexpr int playerOwned(int index) { return kFirstPlayerOwned + index; }
// Whether background `index` is owned.
constexpr int backgroundOwned(int index) { return kFirstBackgroundOwned + index; }

}  // namespace SaveKey
