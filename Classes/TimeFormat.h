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
  // (a text that is not a number, or past the clock's range, gives the null time).
  explicit TimeFormat(std::string millis);

  // Milliseconds since 1970 UTC in decimal (the inverse of the text constructor).
  std::string toString() const;
  TimeFormat getSelf() const { return *this; }
  bool isNull() const { return nanos_.count() == 0; }
  // Whole seconds since 1970 UTC.
  time_t getTType() const;
  // Field in local time (year in full, month 1-12, day 1-31, hour, minute, second); -1 otherwise.
  int getMemberNum(int member) const;
  void plusSeconds(int seconds);
  // This minus other, truncated toward zero.
  long long subToSeconds(TimeFormat& other) const;
  int subToDays(TimeFormat& other) const;
  // Local time: this calendar day comes after the other's (a later year, or a later day of it).
  bool compareDays(TimeFormat& other) const;

  // The stored point of the system clock.
  Clock::time_point getTimePoint() const;

  static const TimeFormat TimeNull;

 private:
  struct NullTag {};
  explicit TimeFormat(NullTag) : nanos_(0) {}
  bool localFields(std::tm& fields) const;

  Nanos nanos_;  // since 1970-01-01 UTC
};
