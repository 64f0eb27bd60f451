// Per-language rules for shown numbers: the plural category a count picks its wording by (CLDR's
// categories for whole numbers), and digit grouping.
#pragma once

#include <string>

namespace Plurals {

enum class Plural { One, Few, Many, Other };

// The category of the whole number `count` in the language tagged `code` ("ru", "pt-BR").
Plural of(const std::string& code, long long count);
// Category names as the text files write them ("one", "few", "many", "other"); Other for any other.
Plural named(const std::string& name);

// `value` in decimal with the language's digit grouping ("12,345", "12.345", "12 345"); for
// shown text only, never for stored numbers.
std::string groupDigits(const std::string& code, long long value);

}  // namespace Plurals
