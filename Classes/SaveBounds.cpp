#include "SaveBounds.h"

#include <climits>

namespace SaveBounds {
namespace {

struct Range {
  int firstKey, lastKey;
  long long low, high;
};

// Key 0 gold, 1 best score, 2 appellation level, 100-102 item counts. Key 400, the shown
// language (Languages::kSaveKey), holds a language code as text and has no range.
constexpr Range kRanges[] = {
    {0, 0, 0, kMaxGold},
    {1, 1, 0, kMaxScore},
    {2, 2, 0, kMaxLevel},
    {100, 102, 0, kMaxItemCount},
};

const Range* rangeOf(int key) {
  for (const Range& range : kRanges) {
    if (key >= range.firstKey && key <= range.lastKey) return &range;
  }
  return nullptr;
}

}  // namespace

bool isBounded(int key) { return rangeOf(key) != nullptr; }

int clamp(int key, long long value) {
  const Range* range = rangeOf(key);
  const long long low = range ? range->low : INT_MIN;
  const long long high = range ? range->high : INT_MAX;
  // The comparison is made in long long before the cast, so a sum too big for int still lands
  // right: key 100 with 100005 gives 99999, and a key without a range stops at INT_MAX.
  return static_cast<int>(value < low ? low : value > high ? high : value);
}

}  // namespace SaveBounds
