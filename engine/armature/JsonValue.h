// A small JSON reader (RFC 8259) for armature files: a value tree with line-numbered errors.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

struct JsonValue {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;                            // arrays
  std::vector<std::pair<std::string, JsonValue>> members;  // objects, in document order
  int line = 0;                                            // where the value starts

  // The member, or null when absent or this is not an object (the last one wins for repeats).
  const JsonValue* find(const std::string& key) const;
  bool isNumber() const { return kind == Kind::Number; }
  bool isString() const { return kind == Kind::String; }
  bool isArray() const { return kind == Kind::Array; }
  bool isObject() const { return kind == Kind::Object; }
  bool isBoolean() const { return kind == Kind::Boolean; }
};

// Parses a whole document. On failure returns false and sets `error` ("line N: what").
[[nodiscard]] bool parseJson(const std::string& text, JsonValue& root, std::string& error);

}  // namespace engine
