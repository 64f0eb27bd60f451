/*
 * Finds a key's inclusive range in a small table and pulls numbers into it; a key outside the
 * table is held only to the limits of int.
 */
#include "SaveBounds.h"

#include <climits>

#include "SaveKey.h"

namespace SaveBounds {
namespace {

struct Range {
  int firstKey, lastKey;
  long long low, high;
};

// The shown language (SaveKey::kLanguage) holds a language code as text and has no range.
constexpr Range kRanges[] = {
    {SaveKey::kGold, SaveKey::kGold, 0, kMaxGold},
    {SaveKey::kBestScore, SaveKey::kBestScore, 0, kMaxScore},
    {SaveKey::kLevel, SaveKey::kLevel, 0, kMaxLevel},
    {SaveKey::itemCount(0), SaveKey::itemCount(SaveKey::kItemKinds - 1), 0, kMaxItemCount},
};

const Range* rangeOf(int key) {
  for (const Range& range : kRanges) {
    if (key >= range.firstKey && key <= range.lastKey) return &range;
  }
  return nullptr;
}

}  // namespace

bool isBounded(int key) { return rangeOf(key) != nullptr; }

// Takes a long long so that a sum wider than int can be passed in. For the level key, 1005 becomes
// 1000 and -3 becomes 0.
int clamp(int key, long long value) {
  const Range* range = rangeOf(key);
  const long long low = range ? range->low : INT_MIN;
  const long long high = range ? range->high : INT_MAX;
  return static_cast<int>(value < low ? low : value > high ? high : value);
}

}  // namespace SaveBounds
