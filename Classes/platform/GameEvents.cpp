/*
 * Builds the text payloads of game events. The functions hand their integers to one snprintf
 * helper, so the argument order must match the labels in the pattern.
 */
#include <cstdio>

#include "PlatformFunc.h"

namespace GameEvent {
namespace {

// Payloads are short: a few numbers in a fixed pattern.
template <class... Values>
std::string format(const char* pattern, Values... values) {
  // The longest pattern, with six integers of up to 11 characters, needs 91 characters plus the
  // NUL; snprintf would cut off anything beyond the buffer.
  char text[160];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

}  // namespace

std::string goldItemsPayload(int gold, int item0, int item1, int item2) {
  return format("gold_%d_item_%d_%d_%d", gold, item0, item1, item2);
}

std::string playerStatePayload(int player, int background, int gold, int item0, int item1, int item2) {
  return format("player_%d_bk_%d_gold_%d_item_%d_%d_%d", player, background, gold, item0, item1, item2);
}

std::string gameContinuePayload(int gold, int item0, int item1, int item2) {
  return format("gold_%d_item_%d_%d,%d", gold, item0, item1, item2);
}

std::string itemUsePayload(int itemSaveKey, int secondsLeft, int score) {
  return format("index_%d_time_%d_score_%d", itemSaveKey, secondsLeft, score);
}

std::string buyItemPayload(int itemIndex, int gold) { return format("index_%d_gold_%d", itemIndex, gold); }

// For example, 120, 5, 1, 0, 2 gives score_120_goldadd_5_itemuse_1_0_2.
std::string gameOverPayload(int score, int goldAdded, int uses0, int uses1, int uses2) {
  return format("score_%d_goldadd_%d_itemuse_%d_%d_%d", score, goldAdded, uses0, uses1, uses2);
}

}  // namespace GameEvent
