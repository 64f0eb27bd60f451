#include "Plurals.h"

#include <cctype>

namespace Plurals {
namespace {

// The language part of a tag, in lower case: "pt" of "pt-BR".
std::string base(const std::string& tag) {
  std::string language = tag.substr(0, tag.find_first_of("-_"));
  for (char& c : language) c = char(std::tolower(static_cast<unsigned char>(c)));
  return language;
}

}  // namespace

Plural of(const std::string& code, long long count) {
  const std::string language = base(code);
  // Through unsigned so the smallest value has a magnitude too.
  const unsigned long long n = count < 0 ? 0ULL - static_cast<unsigned long long>(count) : count;
  if (language == "zh") return Plural::Other;
  if (language == "fr" || language == "pt") return n <= 1 ? Plural::One : Plural::Other;
  if (language == "ru") {
    const unsigned long long tens = n % 100, units = n % 10;
    if (units == 1 && tens != 11) return Plural::One;
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) return Plural::Few;
    return Plural::Many;
  }
  return n == 1 ? Plural::One : Plural::Other;
}

Plural named(const std::string& name) {
  if (name == "one") return Plural::One;
  if (name == "few") return Plural::Few;
  if (name == "many") return Plural::Many;
  return Plural::Other;
}

std::string groupDigits(const std::string& code, long long value) {
  const std::string language = base(code);
  // The separator between groups of three, and the fewest digits that are grouped at all.
  std::string separator = ",";
  size_t fewestGrouped = 4;
  if (language == "de" || language == "pt") separator = ".";
  if (language == "es") separator = ".", fewestGrouped = 5;
  if (language == "fr" || language == "ru") separator = "\xC2\xA0";  // no-break space
  const bool negative = value < 0;
  const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
  const std::string digits = std::to_string(magnitude);
  std::string grouped = negative ? "-" : "";
  const size_t count = digits.size();
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && count >= fewestGrouped && (count - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace Plurals
