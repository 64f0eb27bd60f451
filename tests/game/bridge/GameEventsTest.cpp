/*
 * Checks the exact text of the analytics payloads that GameEvent builds, and the shape of the
 * random strings from PlatformFunc::getUniqueString.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "GameTool.h"
#include "PlatformFunc.h"

namespace {

TEST(GameEvents, PayloadsFollowTheirPatterns) {
  struct Case {
    std::string built;
    const char* expected;
  };
  // The expected texts fix each separator: the continue payload ends in "0,3" where the gold and
  // items payload has "0_3". The lowest int is written as -2147483647 - 1 because 2147483648 does
  // not fit an int before the minus applies.
  const Case cases[] = {
      {GameEvent::goldItemsPayload(120, 1, 0, 3), "gold_120_item_1_0_3"},
      {GameEvent::gameContinuePayload(120, 1, 0, 3), "gold_120_item_1_0,3"},
      {GameEvent::playerStatePayload(2, 1, 45, 0, 7, 3), "player_2_bk_1_gold_45_item_0_7_3"},
      {GameEvent::itemUsePayload(102, 42, 17), "index_102_time_42_score_17"},
      {GameEvent::buyItemPayload(2, -5), "index_2_gold_-5"},
      {GameEvent::gameOverPayload(88, 12, 1, 0, 2), "score_88_goldadd_12_itemuse_1_0_2"},
      {GameEvent::playerStatePayload(-2147483647 - 1, 2147483647, -2147483647 - 1, 2147483647, -1, 0),
       "player_-2147483648_bk_2147483647_gold_-2147483648_item_2147483647_-1_0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(GameEvents, UniqueStringsUseOnlyDigitsAndCapitals) {
  GameTool::seedRandom(7);
  bool sawDigit = false, sawLetter = false;
  for (int i = 0; i < 200; ++i) {
    const std::string text = PlatformFunc::getUniqueString();
    ASSERT_EQ(text.size(), 8u);
    for (char c : text) {
      // std::isdigit is undefined for negative values other than EOF, hence the cast from a
      // possibly signed char.
      ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'Z')) << text;
      sawDigit |= std::isdigit(static_cast<unsigned char>(c)) != 0;
      sawLetter |= c >= 'A' && c <= 'Z';
    }
  }
  // Over 1600 characters both groups must turn up, so a generator stuck on digits or on letters
  // fails.
  EXPECT_TRUE(sawDigit);
  EXPECT_TRUE(sawLetter);
}

}  // namespace
