/*
 * Turns JSON text into a tree of values by recursive descent, in one forward pass with one
 * character of lookahead. parseJson clears the root and hands it to a parser that lives for that
 * one call; parseValue picks a branch by the first character, and objects and arrays call it again
 * one level deeper. The read position, line counter and first error are shared by the parsing
 * methods, which return false to unwind at once. After a failure the root may hold the part read
 * so far.
 */
#include "JsonValue.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Numbers.h"
#include "engine/core/Utf8.h"

namespace engine {

// Walks backwards so that a repeated key gives its latest value: for {"a":1,"a":2} it returns the
// 2. The pointer leads into members, so it holds only while that vector is unchanged.
const JsonValue* JsonValue::find(const std::string& key) const {
  if (kind != Kind::Object) return nullptr;
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    if (it->first == key) return &it->second;
  }
  return nullptr;
}

namespace {

// The root is at depth 0 and the check is "greater than", so 65 nested empty arrays pass, but a
// value inside the innermost is at depth 65 and fails. The limit bounds the recursion, and so the
// stack used.
constexpr int kMaxDepth = 64;

class JsonParser {
 public:
  // Keeps a reference, so the text must outlive the parser.
  explicit JsonParser(const std::string& text) : s_(text) {}

  bool parseDocument(JsonValue& root, std::string& error) {
    skipSpace();
    bool ok = parseValue(root, 0);
    if (ok) {
      skipSpace();
      // Without this check, text such as "{} x" would pass as an empty object.
      if (pos_ != s_.size()) ok = fail("unexpected text after the document");
    }
    if (!ok) error = "line " + std::to_string(line_) + ": " + error_;
    return ok;
  }

 private:
  // Keeps the first message, the one nearest the cause: when hex4 has reported a bad escape, the
  // surrogate message that parseString adds after it is dropped. Returning false lets callers
  // report and leave in one statement.
  bool fail(const std::string& what) {
    if (error_.empty()) error_ = what;
    return false;
  }
  bool atEnd() const { return pos_ >= s_.size(); }
  // A zero character can mean the end or a real zero byte in the text; parseValue tells them apart
  // with atEnd.
  char peek() const { return atEnd() ? '\0' : s_[pos_]; }

  // The one place where lines are counted. That is enough, since parseString refuses raw line
  // breaks inside strings.
  void skipSpace() {
    while (!atEnd()) {
      char c = s_[pos_];
      if (c == '\n') {
        ++line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++pos_;
    }
  }

  // Looks only at the word's own length. In "truex" the word matches, and the leftover x is then
  // refused by the caller, which expects a separator, a closing bracket or the end.
  bool literal(const char* word) {
    size_t n = std::char_traits<char>::length(word);
    if (s_.compare(pos_, n, word) != 0) return fail("unknown word");
    pos_ += n;
    return true;
  }

  bool parseValue(JsonValue& out, int depth) {
    if (depth > kMaxDepth) return fail("nesting too deep");
    // Callers skip white space first, so this is the line of the value itself and not of the
    // separator before it.
    out.line = line_;
    char c = peek();
    switch (c) {
      case '{':
        return parseObject(out, depth);
      case '[':
        return parseArray(out, depth);
      case '"':
        out.kind = JsonValue::Kind::String;
        return parseString(out.text);
      case 't':
        out.kind = JsonValue::Kind::Boolean;
        out.boolean = true;
        return literal("true");
      case 'f':
        out.kind = JsonValue::Kind::Boolean;
        out.boolean = false;
        return literal("false");
      case 'n':
        out.kind = JsonValue::Kind::Null;
        return literal("null");
      case '\0':
        if (atEnd()) return fail("unexpected end of the document");
        break;
      default:
        break;
    }
    if (c == '-' || (c >= '0' && c <= '9')) return parseNumber(out);
    return fail(std::string("unexpected character '") + c + "'");
  }

  bool parseObject(JsonValue& out, int depth) {
    out.kind = JsonValue::Kind::Object;
    ++pos_;
    skipSpace();
    if (peek() == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      skipSpace();
      // Also refuses a trailing comma: after "," the loop comes back here and needs another quoted
      // name.
      if (peek() != '"') return fail("expected a member name in quotes");
      std::string key;
      if (!parseString(key)) return false;
      skipSpace();
      if (peek() != ':') return fail("expected ':' after a member name");
      ++pos_;
      skipSpace();
      JsonValue value;
      if (!parseValue(value, depth + 1)) return false;
      out.members.emplace_back(std::move(key), std::move(value));
      skipSpace();
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      if (peek() == '}') {
        ++pos_;
        return true;
      }
      return fail("expected ',' or '}' in an object");
    }
  }

  bool parseArray(JsonValue& out, int depth) {
    out.kind = JsonValue::Kind::Array;
    ++pos_;
    skipSpace();
    if (peek() == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      skipSpace();
      JsonValue value;
      // In "[1,]" the closing bracket reaches parseValue, which refuses it as an unexpected
      // character.
      if (!parseValue(value, depth + 1)) return false;
      out.items.push_back(std::move(value));
      skipSpace();
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      if (peek() == ']') {
        ++pos_;
        return true;
      }
      return fail("expected ',' or ']' in an array");
    }
  }

  // Checks the JSON grammar by hand before converting, so forms a general converter may accept,
  // such as "+1" or ".5", do not get through. After a leading 0 no more digits are read: "01"
  // stops at the 1, which the caller refuses.
  bool parseNumber(JsonValue& out) {
    size_t start = pos_;
    if (peek() == '-') ++pos_;
    if (peek() == '0') {
      ++pos_;
    } else if (peek() >= '1' && peek() <= '9') {
      while (peek() >= '0' && peek() <= '9') ++pos_;
    } else {
      return fail("bad number");
    }
    if (peek() == '.') {
      ++pos_;
      if (!(peek() >= '0' && peek() <= '9')) return fail("bad number");
      while (peek() >= '0' && peek() <= '9') ++pos_;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (!(peek() >= '0' && peek() <= '9')) return fail("bad number");
      while (peek() >= '0' && peek() <= '9') ++pos_;
    }
    std::string digits = s_.substr(start, pos_ - start);
    const ParsedNumber<double> parsed = parseDouble(digits);
    out.number = parsed.value;
    // Both conditions are needed: a result flagged out of range but still finite is kept.
    if (parsed.outOfRange && std::isinf(out.number)) return fail("number out of range");
    out.kind = JsonValue::Kind::Number;
    return true;
  }

  // Reads four hex digits, high one first, shifting by 4 bits each time: "00e9" goes 0, 0, 0xE,
  // 0xE9.
  bool hex4(unsigned& code) {
    if (pos_ + 4 > s_.size()) return fail("bad \\u escape");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      char c = s_[pos_++];
      code <<= 4;
      if (c >= '0' && c <= '9') {
        code |= unsigned(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= unsigned(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= unsigned(c - 'A' + 10);
      } else {
        return fail("bad \\u escape");
      }
    }
    return true;
  }

  // Starts on the opening quote and appends to `out`, so callers pass an empty string.
  bool parseString(std::string& out) {
    ++pos_;  // opening quote
    for (;;) {
      if (atEnd()) return fail("unterminated string");
      char c = s_[pos_++];
      if (c == '"') {
        // Done once at the closing quote because a multi-byte character arrives one byte at a time
        // and cannot be judged until all its bytes are in.
        out = utf8::sanitize(out);  // malformed bytes read as U+FFFD, as everywhere else
        return true;
      }
      // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
      // count as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (atEnd()) return fail("unterminated string");
      char e = s_[pos_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned code = 0;
          if (!hex4(code)) return false;
          // A code point above 0xFFFF is written as two escapes, a high half and then a low half,
          // each giving 10 bits. For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Either
          // half alone is an error.
          if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (s_.compare(pos_, 2, "\\u") != 0) return fail("lone surrogate in a string");
            pos_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return fail("lone surrogate in a string");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return fail("lone surrogate in a string");
          }
          utf8::append(out, code);
          break;
        }
        default:
          return fail("bad escape in a string");
      }
    }
  }

  const std::string& s_;
  size_t pos_ = 0;
  int line_ = 1;
  std::string error_;
};

}  // namespace

bool parseJson(const std::string& text, JsonValue& root, std::string& error) {
  // The parser appends to text, items and members, so a reused root would otherwise mix old
  // content with new.
  root = JsonValue();
  return JsonParser(text).parseDocument(root, error);
}

}  // namespace engine
