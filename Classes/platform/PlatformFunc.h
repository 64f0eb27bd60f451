// The native side of the Java bridge: static calls into the application's Java class JniAndroidFunc,
// and the catalogue of every analytics event the game sends (names and payload formats).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Languages.h"

// Calls into Java. All of them run on the engine thread. When no JVM is running, the desktop's
// services run natively (NativePlatform: the events log, the opener, the app values, the share
// folder) and the game draws the toast and the question before leaving itself. When the method is
// missing on a running Java side, a call does nothing (getAppVal returns "", getAssetNameVector
// leaves the list as it is), except that a toast, the question before leaving and the word that an
// address was not opened or where a picture stayed are then shown by the game itself.
class PlatformFunc {
 public:
  // Records one analytics event on the Java side; returns at once.
  static void sendStatistics(const char* name, const char* payload);
  // From now on every event the game sends is recorded with sendStatistics (not by a second running
  // copy, which leaves the writable directory alone). Once is enough: later calls change nothing.
  static void forwardGameEvents();
  // Shows the address outside the game (the desktop opener, the Android browser).
  static void openUrl(const char* url);
  // The application's value for `key` ("appname", "version"); "" when it has none.
  static std::string getAppVal(const char* key);
  // Same as getAppVal; the name of the Java method it reaches.
  static std::string getAndroidVal(const char* key) { return getAppVal(key); }
  // Hands the picture file at `picturePath` and `text` to the platform's sharing; `kind` is 0 in the game.
  static void shareToWX(int kind, const char* text, const char* picturePath);
  // Starts the application's exit flow, which ends with the native gameEnd call-back.
  static void exitGame();
  static void gameEnded();
  static void sendEvent(const char* text);
  static void showToast(const char* message);
  // Appends the names the Java side lists for an asset folder to `names`, in its order.
  static void getAssetNameVector(const char* folder, const char* filter, std::vector<std::string>& names);
  // Runs `done` once the pictures of `language` are among the game's files: at once where they ship
  // with the game (or the language has none); in the browser once the page has fetched them, or
  // failed to (logged; the shared English pictures then show). Engine thread.
  static void fetchLanguagePictures(const Languages::Language& language, std::function<void()> done);
  // A new text of 8 characters from 0-9 and A-Z, drawn from the game's random engine.
  static std::string getUniqueString();
};

// Every analytics event of the game. Send with GameTool::sendEvent(name, payload).
namespace GameEvent {

inline constexpr char kOpenGame[] = "OpenGame";
inline constexpr char kPaused[] = "Paused";
inline constexpr char kResume[] = "Resume";
inline constexpr char kCloseGame[] = "CloseGame";
inline constexpr char kGameStart[] = "GameStart";
inline constexpr char kGameContinue[] = "GameContinue";
inline constexpr char kUseItem[] = "UseItem";
inline constexpr char kUseItemByGold[] = "UseItemByGold";
inline constexpr char kUseItemPushPresent[] = "UseItemPushPresent";
inline constexpr char kCoverPush[] = "CoverPush";
inline constexpr char kCoverPop[] = "CoverPop";
inline constexpr char kOpenUrl[] = "OpenUrl";
inline constexpr char kShopPush[] = "ShopPush";
inline constexpr char kShopPop[] = "ShopPop";
inline constexpr char kBuyItem[] = "BuyItem";
inline constexpr char kBuyItemMoveToGold[] = "BuyItemMoveToGold";
inline constexpr char kPresentPush[] = "PresentPush";
inline constexpr char kPresentPop[] = "PresentPop";
inline constexpr char kTaskPush[] = "TaskPush";
inline constexpr char kTaskPop[] = "TaskPop";
inline constexpr char kHelpPush[] = "HelpPush";
inline constexpr char kHelpPop[] = "HelpPop";
inline constexpr char kPausePush[] = "PausePush";
inline constexpr char kPausePop[] = "PausePop";
inline constexpr char kRevivePush[] = "RevivePush";
inline constexpr char kRevivePop[] = "RevivePop";
inline constexpr char kGameOver[] = "GameOver";
inline constexpr char kGameOverPush[] = "GameOverPush";
inline constexpr char kGameOverPop[] = "GameOverPop";
inline constexpr char kAboutPush[] = "AboutPush";
inline constexpr char kAboutPop[] = "AboutPop";
inline constexpr char kSharePush[] = "SharePush";
inline constexpr char kSharePop[] = "SharePop";
inline constexpr char kShareToWeiXin[] = "ShareToWeiXin";

// "gold_%d_item_%d_%d_%d": OpenGame.
std::string goldItemsPayload(int gold, int item0, int item1, int item2);
// "player_%d_bk_%d_gold_%d_item_%d_%d_%d": CloseGame and GameStart.
std::string playerStatePayload(int player, int background, int gold, int item0, int item1, int item2);
// "gold_%d_item_%d_%d,%d" (a comma before the last count): GameContinue.
std::string gameContinuePayload(int gold, int item0, int item1, int item2);
// "index_%d_time_%d_score_%d" with the item's save key (100 + index): the three UseItem events.
std::string itemUsePayload(int itemSaveKey, int secondsLeft, int score);
// "index_%d_gold_%d" with the plain item index (0 to 2): BuyItem and BuyItemMoveToGold.
std::string buyItemPayload(int itemIndex, int gold);
// "score_%d_goldadd_%d_itemuse_%d_%d_%d": GameOver.
std::string gameOverPayload(int score, int goldAdded, int uses0, int uses1, int uses2);

}  // namespace GameEvent
