#include "SaveTextCheck.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "CryptoCodec.h"

namespace SaveTextCheck {
namespace {

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A decimal int key: an optional '-' and digits, in range.
bool isKey(const std::string& text) {
  size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  if (start == text.size()) return false;
  for (size_t i = start; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return errno == 0 && value >= INT_MIN && value <= INT_MAX;
}

bool isValue(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (isSpace(c) || c == ':' || c == '\0') return false;
  }
  return true;
}

// Length of the leading run of whole entries of `text`; sets `whole` when that is all of it.
size_t wholeEntries(const std::string& text, bool& whole) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find(';', start);
    if (end == std::string::npos) break;
    const std::string entry = text.substr(start, end - start);
    const size_t colon = entry.find(':');
    if (colon == std::string::npos || !isKey(entry.substr(0, colon)) || !isValue(entry.substr(colon + 1)))
      break;
    start = end + 1;
  }
  whole = start == text.size();
  return start;
}

}  // namespace

Result check(const std::string& fileText) {
  Result result;
  size_t begin = 0;
  while (begin < fileText.size() && isSpace(fileText[begin])) ++begin;
  size_t end = begin;
  while (end < fileText.size() && !isSpace(fileText[end])) ++end;
  bool whole = begin == 0;
  for (size_t i = end; i < fileText.size(); ++i) whole = whole && isSpace(fileText[i]);

  std::string bytes;
  if (!CryptoCodec::base64Decode(fileText.substr(begin, end - begin), bytes)) return result;
  const size_t nul = bytes.find('\0');
  // The writer ends the text with exactly one NUL; a missing one means the file was cut short.
  whole = whole && nul != std::string::npos && nul + 1 == bytes.size();
  if (nul != std::string::npos) bytes.resize(nul);

  bool entriesWhole = false;
  result.certain = bytes.substr(0, wholeEntries(bytes, entriesWhole));
  result.whole = whole && entriesWhole;
  return result;
}

}  // namespace SaveTextCheck
