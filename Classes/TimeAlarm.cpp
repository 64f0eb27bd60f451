/*
 * Compares the system clock, cut to whole seconds, with a stored start and last alarm.
 */
#include "TimeAlarm.h"

TimeAlarm::Seconds TimeAlarm::nowSeconds() {
  return std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
}

void TimeAlarm::startAlarm(TimeFormat& start) {
  start_ = std::chrono::time_point_cast<std::chrono::seconds>(start.getTimePoint());
  lastAlarm_ = start_;
}

bool TimeAlarm::checkAlarm() {
  const Seconds now = nowSeconds();
  // After a gap of 5 seconds one call returns true, not five.
  if (now - lastAlarm_ < std::chrono::seconds(1)) return false;
  lastAlarm_ = now;
  return true;
}

long long TimeAlarm::getPassTime() const { return (nowSeconds() - start_).count(); }
