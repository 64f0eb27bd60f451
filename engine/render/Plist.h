// A small reader of XML property lists (dict, array, string, integer, real, true, false).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct PlistValue {
  enum class Kind { String, Integer, Real, Boolean, Dict, Array };
  Kind kind = Kind::String;
  std::string text;  // strings, and the digits of numbers
  double number = 0;
  bool boolean = false;
  std::map<std::string, PlistValue> dict;
  std::vector<PlistValue> array;

  // The dictionary entry, or null when absent or this is not a dictionary.
  const PlistValue* find(const std::string& key) const;
  // Text of a string entry ("" when absent).
  std::string stringAt(const std::string& key) const;
  // Number of a numeric or numeric-text entry (`fallback` when absent).
  double numberAt(const std::string& key, double fallback) const;
  // True for <true/> or a non-zero number.
  bool boolAt(const std::string& key) const;
};

// Parses property-list text. On failure returns false and sets `error` to what is wrong and where.
[[nodiscard]] bool parsePlist(const std::string& xml, PlistValue& root, std::string& error);

// The finite numbers in text like "{{1,2},{3,4}}", in order.
std::vector<float> parseNumberList(const std::string& text);

}  // namespace engine
