// Elapsed whole seconds from a start point, with a once-per-second alarm check.
#pragma once

#include "TimeFormat.h"

class TimeAlarm {
 public:
  // Sets the start and the last alarm to `start`, truncated to whole seconds.
  void startAlarm(TimeFormat& start);
  // True (and the alarm moves to now) when a whole second has passed since the last alarm.
  bool checkAlarm();
  // Whole seconds from the start to now.
  long long getPassTime() const;

 private:
  using Seconds = std::chrono::time_point<std::chrono::system_clock, std::chrono::seconds>;
  static Seconds nowSeconds();

  Seconds start_{};
  Seconds lastAlarm_{};
};
