/*
 * Gathers frame times in milliseconds and reduces them on demand to percentiles, a maximum and a
 * count over budget, which can also be written out as text. Each summary sorts a copy, so the
 * samples keep their order and more can be added afterwards.
 */
#include "engine/platform/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"

namespace engine {
namespace {

// The smallest time that at least `fraction` of the sorted frames do not exceed.
double nearestRank(const std::vector<float>& sorted, double fraction) {
  // Ranks count from 1: for 10 frames, 0.50 gives rank 5 (index 4) and 0.99 gives ceil(9.9) = 10,
  // the slowest.
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  return sorted[std::max<std::size_t>(rank, 1) - 1];
}

}  // namespace

void FrameStats::add(double seconds) { milliseconds_.push_back(static_cast<float>(seconds * 1000.0)); }

FrameStats::Summary FrameStats::summary() const {
  Summary result;
  result.frames = milliseconds_.size();
  // nearestRank and back() need at least one frame.
  if (milliseconds_.empty()) return result;
  std::vector<float> sorted = milliseconds_;
  std::sort(sorted.begin(), sorted.end());
  result.p50Ms = nearestRank(sorted, 0.50);
  result.p99Ms = nearestRank(sorted, 0.99);
  result.maxMs = sorted.back();
  // upper_bound passes over frames equal to the budget, so only longer ones count.
  result.overBudget = static_cast<std::size_t>(
      sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), static_cast<float>(kBudgetMs)));
  return result;
}

bool FrameStats::writeTo(const std::string& path) const {
  const Summary s = summary();
  FILE* file = std::fopen(path.c_str(), "w");
  bool written = file != nullptr;
  if (file) {
    const std::string text =
        formatText("frames %zu\np50-ms %.3f\np99-ms %.3f\nmax-ms %.3f\nover-16.7ms %zu\n", s.frames, s.p50Ms,
                   s.p99Ms, s.maxMs, s.overBudget);
    written = std::fputs(text.c_str(), file) >= 0;
    // Closing comes first in the test so that it happens even after a failed fputs; its flush can
    // fail too.
    written = std::fclose(file) == 0 && written;
  }
  if (!written) logError("platform", "cannot write frame stats to '%s'", path.c_str());
  return written;
}

}  // namespace engine
