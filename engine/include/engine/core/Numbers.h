// Numbers read and written in the C locale's form ("1.5", never "1,5"), whatever locale the
// process is in and whoever set it: the desktop's Java VM calls setlocale(LC_ALL, "") as it
// starts, after which strtod, strtof and printf's "%f" follow LANG / LC_ALL / LC_NUMERIC.
// Every fractional number the engine and the game read from content or write to files, logs and
// texts goes through here; the log functions format through formatTextV. Whole numbers keep
// strtol and "%d", which no locale changes, and streams of numbers are imbued with the classic
// locale (a named C++ global locale would group their digits: "1.234").
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace engine {

template <typename T>
struct ParsedNumber {
  T value = 0;                // 0 when nothing was read
  const char* end = nullptr;  // past what was read; `first` when there was no number
  bool outOfRange = false;    // see parseDouble
  bool read(const char* first) const { return end != first; }
};

// Reads the longest number at the start of [first, last), as strtod does in the C locale: leading
// blanks (" \t\n\v\f\r"), an optional sign, then decimal digits with an optional point and "e"
// exponent, hexadecimal digits after "0x" with an optional point and "p" exponent, or "inf",
// "infinity", "nan", "nan(chars)" in any case. Nothing else (no "1,5", no grouping).
// `outOfRange` is what errno == ERANGE says after strtod: the number overflowed (the value is then
// +-inf, as strtod's HUGE_VAL) or lies below the normal range (the value is the nearest subnormal or
// +-0); unlike glibc's strtod, an exactly representable subnormal ("0x1p-1074") counts too.
ParsedNumber<double> parseDouble(const char* first, const char* last);
// The same, rounded once to float as strtof does (not through double).
ParsedNumber<float> parseFloat(const char* first, const char* last);

inline ParsedNumber<double> parseDouble(std::string_view text) {
  return parseDouble(text.data(), text.data() + text.size());
}
inline ParsedNumber<float> parseFloat(std::string_view text) {
  return parseFloat(text.data(), text.data() + text.size());
}

// The text printf writes in the C locale for "%.*f" and "%.*g" (a negative precision: 6).
std::string formatFixed(double value, int decimals);
std::string formatGeneral(double value, int precision = 6);

// Printf-style text whose numbers are in the C locale's form: the conversions of vsnprintf, with
// '.' as the decimal point and no grouping. When the format cannot be expanded, the format itself.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatTextV(const char* format, va_list args);

// The same through the C library under a C locale pinned to the calling thread (uselocale): the
// way taken where the standard library has no floating-point from_chars (the phone's libc++).
// Declared here so that the tests hold both ways to the same results.
namespace detail {
ParsedNumber<double> parseDoubleWithCLocale(const char* first, const char* last);
ParsedNumber<float> parseFloatWithCLocale(const char* first, const char* last);
std::string formatFixedWithCLocale(double value, int decimals);
std::string formatGeneralWithCLocale(double value, int precision);
}  // namespace detail

}  // namespace engine
