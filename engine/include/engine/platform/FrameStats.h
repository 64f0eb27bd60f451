// Times of the frames of a run and their summary, for `--frame-stats FILE`.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
 public:
  // A frame over this many milliseconds misses a 60 Hz display.
  static constexpr double kBudgetMs = 16.7;

  struct Summary {
    std::size_t frames = 0;
    double p50Ms = 0, p99Ms = 0, maxMs = 0;  // nearest-rank percentiles of the frame times
    std::size_t overBudget = 0;              // frames longer than kBudgetMs
  };

  // Records one frame that took `seconds` of work.
  void add(double seconds);
  Summary summary() const;
  // Writes the summary as "name value" lines; false (logged) when the file cannot be written.
  bool writeTo(const std::string& path) const;

 private:
  std::vector<float> milliseconds_;
};

}  // namespace engine
