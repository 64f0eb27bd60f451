#include "TimeFormat.h"

#include <limits>
#include <sstream>

namespace {

TimeFormat::Nanos nowNanos() {
  return std::chrono::duration_cast<TimeFormat::Nanos>(TimeFormat::Clock::now().time_since_epoch());
}

}  // namespace

TimeFormat::TimeFormat() : nanos_(nowNanos()) {}

TimeFormat::TimeFormat(std::string millis) : nanos_(0) {
  if (millis.empty()) {
    nanos_ = nowNanos();
    return;
  }
  std::istringstream text(millis);
  text.imbue(std::locale::classic());  // plain digits whatever the global C++ locale is
  long long count = 0;
  // Counts past about 292 years from 1970 have no nanosecond form: they read as 0.
  constexpr long long kNanosPerMilli = 1000000;
  constexpr long long kMaxMillis = std::numeric_limits<long long>::max() / kNanosPerMilli;
  if (text >> count && count <= kMaxMillis && count >= -kMaxMillis) nanos_ = std::chrono::milliseconds(count);
}

std::string TimeFormat::toString() const {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(nanos_).count());
}

bool TimeFormat::localFields(std::tm& fields) const {
  // Whole seconds toward minus infinity, so a time just before 1970 lies in 1969.
  long long seconds = std::chrono::duration_cast<std::chrono::seconds>(nanos_).count();
  if (std::chrono::seconds(seconds) > nanos_) --seconds;
  const time_t t = static_cast<time_t>(seconds);
  return localtime_r(&t, &fields) != nullptr;
}

int TimeFormat::getMemberNum(int member) const {
  std::tm fields{};
  if (!localFields(fields)) return -1;
  switch (member) {
    case YEAR:
      return fields.tm_year + 1900;
    case MONTH:
      return fields.tm_mon + 1;
    case DAY:
      return fields.tm_mday;
    case HOUR:
      return fields.tm_hour;
    case MINUTE:
      return fields.tm_min;
    case SECOND:
      return fields.tm_sec;
    default:
      return -1;
  }
}
