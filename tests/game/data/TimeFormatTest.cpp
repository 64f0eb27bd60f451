/*
 * Tests millisecond timestamps held as text, their calendar fields, differences and day
 * comparison, and an alarm built on them. Calendar tests first pin the time zone with InZone,
 * since the fields are read in local time and would otherwise depend on the machine. The alarm
 * test runs on the real clock, so it judges some results only when the second has not changed
 * meanwhile.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "TimeAlarm.h"
#include "TimeFormat.h"

namespace {

// Runs a test body in a fixed time zone (POSIX rules, no zone database needed).
class InZone {
 public:
  // The old value is copied before setenv, which may invalidate the pointer from getenv. hadOld_
  // tells an unset variable from an empty one, so the destructor can restore either state. Without
  // tzset the C library could keep using the previous zone.
  explicit InZone(const char* zone) {
    const char* old = std::getenv("TZ");
    if (old) old_ = old;
    hadOld_ = old != nullptr;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~InZone() {
    if (hadOld_) setenv("TZ", old_.c_str(), 1); else unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

// Relies on the member constants being consecutive from YEAR to SECOND. The result is ordered
// year, month, day, hour, minute, second.
std::vector<int> fields(const TimeFormat& t) {
  std::vector<int> out;
  for (int member = TimeFormat::YEAR; member <= TimeFormat::SECOND; ++member) out.push_back(t.getMemberNum(member));
  return out;
}

}  // namespace

TEST(TimeFormat, TextFormRoundTrips) {
  for (const char* text : {"1798761599123", "1", "-1500"}) EXPECT_EQ(TimeFormat(text).toString(), text);
  EXPECT_TRUE(TimeFormat("0").isNull());
  EXPECT_TRUE(TimeFormat::TimeNull.isNull());
  EXPECT_TRUE(TimeFormat("not a number").isNull());
  // Past the nanosecond clock's range (about 9.2e12 ms either way) a count reads as null.
  EXPECT_EQ(TimeFormat("9223372036854").toString(), "9223372036854");
  // 2^63 nanoseconds is about 9223372036854.78 ms, so a count ending in 854 fits and one ending in
  // 855 does not. The third text is too large even for a 64-bit integer.
  for (const char* huge : {"9223372036855", "-9223372036855", "99999999999999999999"}) {
    EXPECT_TRUE(TimeFormat(huge).isNull()) << huge;
  }
  EXPECT_FALSE(TimeFormat("").isNull());
  EXPECT_FALSE(TimeFormat().isNull());
  EXPECT_EQ(TimeFormat("1798761599999").getTType(), 1798761599);
  EXPECT_EQ(TimeFormat("1798761599999").getSelf().toString(), "1798761599999");
}

TEST(TimeFormat, CalendarFieldsAcrossDayMonthAndYearEnds) {
  InZone utc("UTC0");
  // The "-1" row is one millisecond before the epoch and must round down to 23:59:59 of the
  // previous day; truncating toward zero would give 1970-01-01 00:00:00.
  const struct {
    const char* millis;
    int plus;
    std::vector<int> fields;
  } cases[] = {
      {"1798761599000", 0, {2026, 12, 31, 23, 59, 59}},
      {"1798761599000", 1, {2027, 1, 1, 0, 0, 0}},
      {"1835395199000", 1, {2028, 2, 29, 0, 0, 0}},
      {"1806537599000", 1, {2027, 4, 1, 0, 0, 0}},
      {"1781503140000", 0, {2026, 6, 15, 5, 59, 0}},
      {"1781546400000", -1, {2026, 6, 15, 17, 59, 59}},
      {"-1", 0, {1969, 12, 31, 23, 59, 59}},
  };
  for (const auto& c : cases) {
    TimeFormat t(c.millis);
    t.plusSeconds(c.plus);
    EXPECT_EQ(fields(t), c.fields) << c.millis << " + " << c.plus;
  }
  EXPECT_EQ(TimeFormat("1798761599000").getMemberNum(6), -1);
  EXPECT_EQ(TimeFormat("1798761599000").getMemberNum(-1), -1);
}

TEST(TimeFormat, FieldsAreLocalTime) {
  // POSIX zone offsets have an inverted sign: "CST-8" is eight hours ahead of UTC, so 16:00 UTC on
  // 31 December reads as midnight on 1 January.
  InZone east("CST-8");
  EXPECT_EQ(fields(TimeFormat("1798732800000")), (std::vector<int>{2027, 1, 1, 0, 0, 0}));
}

TEST(TimeFormat, DifferencesTruncateTowardZero) {
  TimeFormat start("1798761599000");
  // 169200 s is 1.96 days and counts as 1, or as -1 in the other direction. Likewise -1500 ms
  // gives -1 second, where flooring would give -2.
  const struct {
    const char* other;
    long long seconds;
    int days;
  } cases[] = {
      {"1798930799000", 169200, 1},      // 47 hours later
      {"1798592399000", -169200, -1},    // 47 hours earlier
      {"1798761600500", 1, 0},
      {"1798761597500", -1, 0},
      {"1799020799000", 259200, 3},
  };
  for (const auto& c : cases) {
    TimeFormat other(c.other);
    EXPECT_EQ(other.subToSeconds(start), c.seconds) << c.other;
    EXPECT_EQ(other.subToDays(start), c.days) << c.other;
  }
}

TEST(TimeFormat, CompareDaysAskForALaterCalendarDay) {
  InZone utc("UTC0");
  TimeFormat newYearsEve("1798761599000");  // 2026-12-31 23:59:59
  // Calendar dates decide, not elapsed time: one second is enough if it crosses midnight. The 2028
  // row has a smaller month and day than 31 December, so the year must be compared first.
  const struct {
    const char* other;
    bool later;
  } cases[] = {
      {"1798761600000", true},   // one second later, 2027-01-01
      {"1798675200000", false},  // earlier the same day
      {"1798761599000", false},  // the same moment
      {"1798675199000", false},  // the day before
      {"1830297600000", true},   // 2028-01-01
  };
  for (const auto& c : cases) {
    TimeFormat other(c.other);
    EXPECT_EQ(other.compareDays(newYearsEve), c.later) << c.other;
  }
}

TEST(TimeAlarm, RingsOncePerSecond) {
  TimeFormat tenAgo;
  tenAgo.plusSeconds(-10);
  TimeAlarm alarm;
  alarm.startAlarm(tenAgo);
  const long long passed = alarm.getPassTime();
  EXPECT_GE(passed, 10);
  EXPECT_LE(passed, 11);

  const std::time_t before = std::time(nullptr);
  EXPECT_TRUE(alarm.checkAlarm());
  const bool again = alarm.checkAlarm();
  // If the clock moved on between the two checks, a second ring would be legitimate, so the result
  // counts only within one second.
  if (std::time(nullptr) == before) {
    EXPECT_FALSE(again);
  }

  TimeFormat now;
  alarm.startAlarm(now);
  const std::time_t started = std::time(nullptr);
  const bool early = alarm.checkAlarm();
  if (std::time(nullptr) == started) {
    EXPECT_FALSE(early);
  }
}
