#include "engine/core/Numbers.h"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <type_traits>

// The standard library's floating-point from_chars and to_chars (libstdc++ 11 on); elsewhere (the
// phone's libc++ has no floating-point from_chars) the C library's functions under a pinned C locale.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define ENGINE_NUMBERS_CHARCONV 1
#else
#define ENGINE_NUMBERS_CHARCONV 0
#endif

namespace engine {
namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The C locale, made once and kept for the life of the process.
locale_t cLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// This thread uses the C locale until the scope ends, whatever the process locale is meanwhile.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(cLocale() ? uselocale(cLocale()) : static_cast<locale_t>(0)) {}
  ~CLocaleScope() {
    if (previous_) uselocale(previous_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

template <typename T>
bool belowNormalRange(T value) {
  return value != 0 && std::fpclassify(value) == FP_SUBNORMAL;
}

#if ENGINE_NUMBERS_CHARCONV
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Whether an out-of-range number, the unsigned digits [p, last) that from_chars matched, is at
// least 1 (so it overflowed) rather than below 1 (so it underflowed): the sign of the power of its
// first non-zero digit plus its exponent. Out-of-range numbers are far from 1, so that decides.
bool overflows(const char* p, const char* last, bool hex) {
  auto digit = [hex](char c) { return hex ? isHexDigit(c) : isDigit(c); };
  long position = 0;
  bool found = false;
  while (p < last && *p == '0') ++p;
  long whole = 0;
  for (; p < last && digit(*p); ++p) ++whole;
  if (whole > 0) {
    position = whole - 1;
    found = true;
  }
  if (p < last && *p == '.') {
    ++p;
    long zeros = 0;
    for (; p < last && *p == '0'; ++p) ++zeros;
    if (!found && p < last && digit(*p)) position = -(zeros + 1);
    while (p < last && digit(*p)) ++p;
  }
  long exponent = 0;
  if (p < last && (hex ? (*p == 'p' || *p == 'P') : (*p == 'e' || *p == 'E'))) {
    ++p;
    bool negative = false;
    if (p < last && (*p == '+' || *p == '-')) negative = *p++ == '-';
    for (; p < last && isDigit(*p); ++p) {
      if (exponent < 100000000) exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
  return position * (hex ? 4 : 1) + exponent >= 0;
}

// The end of strtod's syntax for the digits at p: a mantissa of decimal (hexadecimal) digits with
// at most one point, then an exponent "e" ("p"), one sign at most and decimal digits, when whole.
// p when there is no digit. from_chars is handed no more than this: libstdc++ 12 takes "0x1p+-2".
const char* syntaxEnd(const char* p, const char* last, bool hex) {
  auto digit = [hex](char c) { return hex ? isHexDigit(c) : isDigit(c); };
  const char* q = p;
  bool any = false;
  for (; q < last && digit(*q); ++q) any = true;
  if (q < last && *q == '.') {
    for (++q; q < last && digit(*q); ++q) any = true;
  }
  if (!any) return p;
  if (q < last && (hex ? (*q == 'p' || *q == 'P') : (*q == 'e' || *q == 'E'))) {
    const char* e = q + 1;
    if (e < last && (*e == '+' || *e == '-')) ++e;
    if (e < last && isDigit(*e)) {
      while (e < last && isDigit(*e)) ++e;
      return e;
    }
  }
  return q;
}

template <typename T>
ParsedNumber<T> parseWithCharconv(const char* first, const char* last);

// Whether the unsigned number [p, last), read as T's least normal value, was tiny all the same:
// rounded to T's precision with no bound on the exponent it would stay below that value (it lies
// below the midpoint under it). strtod says ERANGE for those too. Read again in a wider type.
template <typename T>
bool tinyBeforeRoundingUp(const char* p, const char* last) {
  if constexpr (std::is_same_v<T, long double>) {
    return false;
  } else {
    using Wider = std::conditional_t<std::is_same_v<T, float>, double, long double>;
    const Wider least = std::numeric_limits<T>::min();
    return parseWithCharconv<Wider>(p, last).value <
           least - least * Wider(std::numeric_limits<T>::epsilon()) / 4;
  }
}

template <typename T>
ParsedNumber<T> parseWithCharconv(const char* first, const char* last) {
  ParsedNumber<T> out;
  out.end = first;
  const char* p = first;
  while (p < last && isBlank(*p)) ++p;
  bool negative = false;
  if (p < last && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // from_chars takes a '-' of its own, never a '+': one sign at most, as strtod.
  if (p == last || *p == '+' || *p == '-') return out;
  T value = 0;
  std::from_chars_result read{p, std::errc::invalid_argument};
  const char* digits = p;
  bool hex = false;
  if (last - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    const char* end = syntaxEnd(p + 2, last, true);
    if (end != p + 2) {
      read = std::from_chars(p + 2, end, value, std::chars_format::hex);
      hex = read.ec != std::errc::invalid_argument;
      if (hex) digits = p + 2;
    }
  }
  // "0x" with no hexadecimal digits after it reads as the "0" before it, as in strtod. Words
  // ("inf", "nan(...)") have no digits: from_chars reads those itself.
  if (!hex) {
    const char* end = syntaxEnd(p, last, false);
    read = std::from_chars(p, end == p ? last : end, value, std::chars_format::general);
  }
  if (read.ec == std::errc::invalid_argument) return out;
  if (read.ec == std::errc::result_out_of_range) {
    value = overflows(digits, read.ptr, hex) ? std::numeric_limits<T>::infinity() : T(0);
    out.outOfRange = true;
  } else {
    out.outOfRange = belowNormalRange(value) ||
                     (value == std::numeric_limits<T>::min() && tinyBeforeRoundingUp<T>(p, read.ptr));
  }
  out.value = negative ? -value : value;
  out.end = read.ptr;
  return out;
}
#endif

// A character strtod may take after the leading blanks: digits, letters (hexadecimal digits, the
// exponent, "inf", "nan(chars)"), the point, signs and the parentheses and '_' of "nan(chars)".
bool mayBeInNumber(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' || c == '-' ||
         c == '(' || c == ')' || c == '_';
}

template <typename T>
ParsedNumber<T> parseWithCLocale(const char* first, const char* last) {
  // strtod needs a NUL after the text: a copy of no more than it could read.
  const char* stop = first;
  while (stop < last && isBlank(*stop)) ++stop;
  while (stop < last && mayBeInNumber(*stop)) ++stop;
  const std::string text(first, stop);
  const int savedErrno = errno;
  errno = 0;
  char* end = nullptr;
  ParsedNumber<T> out;
  {
    CLocaleScope scope;
    if constexpr (std::is_same_v<T, float>) {
      out.value = std::strtof(text.c_str(), &end);
    } else {
      out.value = std::strtod(text.c_str(), &end);
    }
  }
  out.outOfRange = errno == ERANGE || belowNormalRange(out.value);
  errno = savedErrno;
  out.end = first + (end - text.c_str());
  if (out.end == first) out.value = 0;
  return out;
}

}  // namespace

namespace detail {
ParsedNumber<double> parseDoubleWithCLocale(const char* first, const char* last) {
  return parseWithCLocale<double>(first, last);
}
ParsedNumber<float> parseFloatWithCLocale(const char* first, const char* last) {
  return parseWithCLocale<float>(first, last);
}
std::string formatFixedWithCLocale(double value, int decimals) {
  return formatText("%.*f", decimals < 0 ? 6 : decimals, value);
}
std::string formatGeneralWithCLocale(double value, int precision) {
  return formatText("%.*g", precision < 0 ? 6 : precision, value);
}
}  // namespace detail

ParsedNumber<double> parseDouble(const char* first, const char* last) {
#if ENGINE_NUMBERS_CHARCONV
  return parseWithCharconv<double>(first, last);
#else
  return parseWithCLocale<double>(first, last);
#endif
}

ParsedNumber<float> parseFloat(const char* first, const char* last) {
#if ENGINE_NUMBERS_CHARCONV
  return parseWithCharconv<float>(first, last);
#else
  return parseWithCLocale<float>(first, last);
#endif
}

namespace {
#if ENGINE_NUMBERS_CHARCONV
std::string formatWithCharconv(double value, std::chars_format style, int precision) {
  std::string out(64, '\0');
  while (true) {
    const std::to_chars_result written =
        std::to_chars(out.data(), out.data() + out.size(), value, style, precision);
    if (written.ec == std::errc()) {
      out.resize(static_cast<std::size_t>(written.ptr - out.data()));
      return out;
    }
    // Only a buffer too small fails: a fixed 1e308 has 309 digits before the point.
    out.assign(out.size() * 2 + static_cast<std::size_t>(precision), '\0');
  }
}
#endif
}  // namespace

std::string formatFixed(double value, int decimals) {
#if ENGINE_NUMBERS_CHARCONV
  return formatWithCharconv(value, std::chars_format::fixed, decimals < 0 ? 6 : decimals);
#else
  return detail::formatFixedWithCLocale(value, decimals);
#endif
}

std::string formatGeneral(double value, int precision) {
#if ENGINE_NUMBERS_CHARCONV
  return formatWithCharconv(value, std::chars_format::general, precision < 0 ? 6 : precision);
#else
  return detail::formatGeneralWithCLocale(value, precision);
#endif
}

std::string formatTextV(const char* format, va_list args) {
  if (!format) return std::string();
  CLocaleScope scope;
  char stackBuffer[1024];
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
  va_end(copy);
  if (needed < 0) return format;
  if (static_cast<std::size_t>(needed) < sizeof stackBuffer)
    return std::string(stackBuffer, static_cast<std::size_t>(needed));
  std::string big(static_cast<std::size_t>(needed) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, args);
  big.resize(static_cast<std::size_t>(needed));
  return big;
}

std::string formatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatTextV(format, args);
  va_end(args);
  return text;
}

}  // namespace engine
