// A point of the system clock with calendar fields in local time and a millisecond text form.
#pragma once

#include <chrono>
#include <ctime>
#include <string>

class TimeFormat {
 public:
  using Clock = std::chrono::system_clock;
  using Nanos = std::chrono::duration<long long, std::nano>;

  enum TimeMember { YEAR = 0, MONTH = 1, DAY = 2, HOUR = 3, MINUTE = 4, SECOND = 5 };

  // The current time.
  TimeFormat();
  // Empty text: the current time; else a decimal count of milliseconds since 1970 UTC
  // (a text that is not a number, or past the clock's range, gives the time 0).
  explicit TimeFormat(std::string millis);

  // Milliseconds since 1970 UTC in decimal (the inverse of the text constructor).
  std::string toString() const;
  // Field in local time (year in full, month 1-12, day 1-31, hour, minute, second); -1 otherwise.
  int getMemberNum(int member) const;

 private:
  bool localFields(std::tm& fields) const;

  Nanos nanos_;  // since 1970-01-01 UTC
};
