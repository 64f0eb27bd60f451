// The sane ranges of the saved numbers (gold, best score, level, item counts): every stored or
// added value of those keys is held inside them, so no sum can overflow.
#pragma once

namespace SaveBounds {

constexpr int kMaxGold = 999999999;
constexpr int kMaxScore = 999999999;
constexpr int kMaxLevel = 1000;
constexpr int kMaxItemCount = 99999;

// Whether `key` holds a bounded number.
bool isBounded(int key);
// `value` held inside the range of `key` (unchanged for keys without one).
int clamp(int key, long long value);

}  // namespace SaveBounds
