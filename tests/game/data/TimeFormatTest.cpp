/*
 * Checks how millisecond counts convert to and from text and into calendar fields. The fields are
 * in local time, so a test that reads them first creates an InZone, which sets the process-wide TZ
 * until its scope ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "TimeFormat.h"

namespace {

// Runs a test body in a fixed time zone (POSIX rules, no zone database needed).
class InZone {
 public:
  explicit InZone(const char* zone) {
    const char* old = std::getenv("TZ");
    // Copied because the setenv below may invalidate the pointer from getenv.
    if (old) old_ = old;
    hadOld_ = old != nullptr;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~InZone() {
    if (hadOld_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

std::vector<int> fields(const TimeFormat& t) {
  std::vector<int> out;
  // Relies on the member constants being consecutive, from year down to second.
  for (int member = TimeFormat::YEAR; member <= TimeFormat::SECOND; ++member)
    out.push_back(t.getMemberNum(member));
  return out;
}

}  // namespace

TEST(TimeFormat, TextFormRoundTrips) {
  for (const char* text : {"1798761599123", "1", "-1500"}) EXPECT_EQ(TimeFormat(text).toString(), text);
  EXPECT_EQ(TimeFormat("not a number").toString(), "0");
  // Past the nanosecond clock's range (about 9.2e12 ms either way) a count reads as null.
  EXPECT_EQ(TimeFormat("9223372036854").toString(), "9223372036854");
  // 9223372036854 ms is 9223372036854000000 ns, just under the signed 64-bit limit of
  // 9223372036854775807; one more millisecond passes it.
  for (const char* huge : {"9223372036855", "-9223372036855", "99999999999999999999"}) {
    EXPECT_EQ(TimeFormat(huge).toString(), "0") << huge;
  }
  EXPECT_NE(TimeFormat("").toString(), "0");
  EXPECT_NE(TimeFormat().toString(), "0");
}

TEST(TimeFormat, CalendarFieldsAcrossDayMonthAndYearEnds) {
  InZone utc("UTC0");
  const struct {
    const char* millis;
    std::vector<int> fields;
  } cases[] = {
      {"1798761599000", {2026, 12, 31, 23, 59, 59}},
      {"1798761600000", {2027, 1, 1, 0, 0, 0}},
      {"1835395200000", {2028, 2, 29, 0, 0, 0}},
      {"1806537600000", {2027, 4, 1, 0, 0, 0}},
      {"1781503140000", {2026, 6, 15, 5, 59, 0}},
      {"1781546399000", {2026, 6, 15, 17, 59, 59}},
      {"-1", {1969, 12, 31, 23, 59, 59}},
  };
  // The count -1 must round down to 23:59:59 in 1969; truncating toward zero would give 1970.
  for (const auto& c : cases) EXPECT_EQ(fields(TimeFormat(c.millis)), c.fields) << c.millis;
  EXPECT_EQ(TimeFormat("1798761599000").getMemberNum(6), -1);
  EXPECT_EQ(TimeFormat("1798761599000").getMemberNum(-1), -1);
}

TEST(TimeFormat, FieldsAreLocalTime) {
  // POSIX offsets count westward, so CST-8 is eight hours ahead of UTC, and 28800000 ms before UTC
  // midnight is already local midnight.
  InZone east("CST-8");
  EXPECT_EQ(fields(TimeFormat("1798732800000")), (std::vector<int>{2027, 1, 1, 0, 0, 0}));
}
