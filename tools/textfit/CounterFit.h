// Counters drawn on pictures: each must lie inside its picture and clear of every other picture.
#pragma once

#include <string>
#include <vector>

// Checks the bitmap-font counters of every built layout (res/*.csb) that stand on a picture, and
// the task count on its icon frame at up to `largestCount`; returns one line per fault.
std::vector<std::string> checkCounters(const std::string& resRoot, int largestCount);
