#include "TimeFormat.h"

#include <limits>
#include <sstream>

namespace {

constexpr long long kSecondsPerDay = 86400;

TimeFormat::Nanos nowNanos() {
  return std::chrono::duration_cast<TimeFormat::Nanos>(TimeFormat::Clock::now().time_since_epoch());
}

}  // namespace

// The tag picks the zero constructor, since a default-built TimeFormat would hold the current
// time.
const TimeFormat TimeFormat::TimeNull = TimeFormat(TimeFormat::NullTag{});

TimeFormat::TimeFormat() : nanos_(nowNanos()) {}

TimeFormat::TimeFormat(std::string millis) : nanos_(0) {
  if (millis.empty()) {
    nanos_ = nowNanos();
    return;
  }
  std::istringstream text(millis);
  text.imbue(std::locale::classic());  // plain digits whatever the global C++ locale is
  long long count = 0;
  // Counts past about 292 years from 1970 have no nanosecond form: they read as the null time.
  constexpr long long kNanosPerMilli = 1000000;
  constexpr long long kMaxMillis = std::numeric_limits<long long>::max() / kNanosPerMilli;
  if (text >> count && count <= kMaxMillis && count >= -kMaxMillis) nanos_ = std::chrono::milliseconds(count);
}

std::string TimeFormat::toString() const {
  // Drops what lies below a millisecond, so a time read back from its text can be slightly
  // earlier.
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(nanos_).count());
}

time_t TimeFormat::getTType() const {
  return static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(nanos_).count());
}

TimeFormat::Clock::time_point TimeFormat::getTimePoint() const {
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(nanos_));
}

bool TimeFormat::localFields(std::tm& fields) const {
  // Whole seconds toward minus infinity, so a time just before 1970 lies in 1969.
  long long seconds = std::chrono::duration_cast<std::chrono::seconds>(nanos_).count();
  // The cast truncates toward zero: -1.5 s gives -1, which is later than the instant, so one more
  // second is taken off to reach -2.
  if (std::chrono::seconds(seconds) > nanos_) --seconds;
  const time_t t = static_cast<time_t>(seconds);
  return localtime_r(&t, &fields) != nullptr;
}

int TimeFormat::getMemberNum(int member) const {
  std::tm fields{};
  if (!localFields(fields)) return -1;
  switch (member) {
    case YEAR: return fields.tm_year + 1900;
    case MONTH: return fields.tm_mon + 1;
    case DAY: return fields.tm_mday;
    case HOUR: return fields.tm_hour;
    case MINUTE: return fields.tm_min;
    case SECOND: return fields.tm_sec;
    default: return -1;
  }
}

void TimeFormat::plusSeconds(int seconds) { nanos_ += std::chrono::seconds(seconds); }

long long TimeFormat::subToSeconds(TimeFormat& other) const {
  return std::chrono::duration_cast<std::chrono::seconds>(nanos_ - other.nanos_).count();
}

int TimeFormat::subToDays(TimeFormat& other) const {
  // Counts full spans of 86400 seconds, not calendar days: from 23:00 to 01:00 the next day gives
  // 0, although compareDays returns true for that pair.
  return static_cast<int>(subToSeconds(other) / kSecondsPerDay);
}

bool TimeFormat::compareDays(TimeFormat& other) const {
  std::tm mine{};
  std::tm theirs{};
  if (!localFields(mine) || !other.localFields(theirs)) return false;
  // A later year counts as a later day, so the 1st of January follows the 31st of December.
  return mine.tm_year > theirs.tm_year ||
         (mine.tm_year == theirs.tm_year && mine.tm_yday > theirs.tm_yday);
}
