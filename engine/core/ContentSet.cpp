/*
 * Checks a content set against its marker file. contentSetProblem reads the marker, takes the
 * listed files in turn, reads the start of each and compares the size that measureContentFile
 * finds there with the listed one. The first fault ends the check and comes back as text, while an
 * empty string means the set passed. Sizes are taken from PNG, bitmap font and plist bytes without
 * decoding a picture, and nothing is kept between calls.
 */
#include "ContentSet.h"

#include <SDL_rwops.h>

#include <charconv>
#include <cstring>
#include <sstream>

namespace engine {
namespace {

// Up to `limit` bytes from the start of a file (plain file or, on a phone, a packed asset);
// false when it cannot be opened.
bool readStart(const std::string& path, size_t limit, std::string& out) {
  SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
  if (!stream) return false;
  out.clear();
  char buffer[16 * 1024];
  size_t n;
  // Each read asks for no more than what is left of the limit, so out never grows past it. A read
  // error ends the loop just as the end of the file does.
  while (out.size() < limit &&
         (n = SDL_RWread(stream, buffer, 1, std::min(sizeof buffer, limit - out.size()))) > 0)
    out.append(buffer, n);
  SDL_RWclose(stream);
  return true;
}

bool endsWith(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// A positive whole number written in plain digits (no sign, no spaces), whatever the locale.
bool positive(const char* first, const char* last, int& out) {
  // from_chars alone would take a minus sign or a leading zero, so the first character is checked
  // here: "0", "-5" and "012" fail.
  if (first == last || *first < '1' || *first > '9') return false;
  auto [end, error] = std::from_chars(first, last, out);
  // A number too large for int sets the error, and in "12a" the parse ends before last.
  return error == std::errc() && end == last;
}

bool positive(const std::string& text, int& out) {
  return positive(text.data(), text.data() + text.size(), out);
}

// "WxH" as two positive numbers.
bool parseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  // Split at the first 'x': "640x480" gives 640 and 480, while "640x480x2" fails on "480x2". The
  // width may already be written when the result is false.
  return x != std::string::npos && positive(text.substr(0, x), width) && positive(text.substr(x + 1), height);
}

std::uint32_t bigEndian(const unsigned char* p) {
  // The bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
  return (p[0] << 24u) | (p[1] << 16u) | (p[2] << 8u) | p[3];
}

bool measurePng(const std::string& b, int& width, int& height) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // IHDR comes first in a PNG: 8 signature bytes, 4 of length, the name at 12, the width at 16 and
  // the height at 20, so 24 bytes are enough.
  if (b.size() < 24 || b.compare(0, 8, kSignature, 8) != 0 || b.compare(12, 4, "IHDR") != 0) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  const std::uint32_t w = bigEndian(p + 16), h = bigEndian(p + 20);
  // Anything above 0x7FFFFFFF would not fit the int results.
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
  width = int(w), height = int(h);
  return true;
}

// The value of `key=` among the words of one line, or "".
std::string wordValue(const std::string& line, const std::string& key) {
  std::istringstream words(line);
  std::string word;
  while (words >> word) {
    // The '=' is part of the match, so a longer key that begins with the same letters is not
    // taken.
    if (word.compare(0, key.size() + 1, key + "=") == 0) return word.substr(key.size() + 1);
  }
  return "";
}

bool measureFont(const std::string& text, int& width, int& height) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.compare(0, 7, "common ") != 0) continue;
    // The first "common" line decides; when it lacks a size, later lines are not tried.
    return positive(wordValue(line, "scaleW"), width) && positive(wordValue(line, "scaleH"), height);
  }
  return false;
}

// The sheet's "size" string "{W,H}" inside its metadata dictionary.
bool measureSheet(const std::string& text, int& width, int& height) {
  const size_t metadata = text.find("<key>metadata</key>");
  if (metadata == std::string::npos) return false;
  const size_t key = text.find("<key>size</key>", metadata);
  if (key == std::string::npos) return false;
  const size_t open = text.find("<string>{", key);
  // When open is npos, both searches return npos too, and the test below covers all three.
  const size_t comma = text.find(',', open);
  const size_t close = text.find("}</string>", open);
  if (open == std::string::npos || comma == std::string::npos || close == std::string::npos || comma > close)
    return false;
  const char* base = text.data();
  // 9 is the length of "<string>{". For "{1024,512}" the two ranges are "1024" and "512"; a space
  // after the comma would make the second fail.
  return positive(base + open + 9, base + comma, width) && positive(base + comma + 1, base + close, height);
}

// A path that stays inside the set: relative, without "." or ".." parts.
bool staysInside(const std::string& path) {
  if (path.empty() || path[0] == '/') return false;
  std::istringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/')) {
    // "a/b.png" passes, while "a//b.png" and "a/../b.png" are refused.
    if (part.empty() || part == "." || part == "..") return false;
  }
  return true;
}

}  // namespace

bool measureContentFile(const std::string& path, const std::string& bytes, int& width, int& height) {
  if (endsWith(path, ".png")) return measurePng(bytes, width, height);
  if (endsWith(path, ".fnt")) return measureFont(bytes, width, height);
  if (endsWith(path, ".plist")) return measureSheet(bytes, width, height);
  return false;
}

std::string contentSetProblem(const std::string& root, int scale) {
  const std::string folder = "x" + std::to_string(scale) + "/";
  const std::string marker = folder + "set.txt";
  std::string text;
  if (!readStart(root + marker, 1 << 20, text)) return marker + " cannot be read";
  std::istringstream lines(text);
  std::string line;
  // The scale has to match the folder, so a marker copied from another scale is refused.
  if (!std::getline(lines, line) || line != std::to_string(scale))
    return marker + " does not start with the line \"" + std::to_string(scale) + "\"";
  int lineNumber = 1, listed = 0;
  std::string bytes;
  while (std::getline(lines, line)) {
    ++lineNumber;
    // The last space splits the line, so a path may hold spaces: "my pic.png 64x32" gives "my
    // pic.png" and "64x32". Without a space the path stays empty and is refused below.
    const size_t space = line.rfind(' ');
    const std::string path = space == std::string::npos ? "" : line.substr(0, space);
    const std::string size = space == std::string::npos ? "" : line.substr(space + 1);
    int width = 0, height = 0;
    if (!staysInside(path) || (size != "-" && !parseSize(size, width, height)))
      return marker + " line " + std::to_string(lineNumber) + " is not \"<file> <width>x<height>\"";
    ++listed;
    const std::string name = folder + path;
    // A sheet's size sits in its metadata, at the end; pictures and fonts say theirs at the start.
    const size_t enough = endsWith(path, ".plist") ? size_t(4) << 20 : 4096;
    if (!readStart(root + name, enough, bytes)) return name + " is missing";
    // A file listed with "-" only has to open.
    if (size == "-") continue;
    int actualWidth = 0, actualHeight = 0;
    if (!measureContentFile(path, bytes, actualWidth, actualHeight)) return name + " has no readable size";
    if (actualWidth != width || actualHeight != height)
      return name + " is " + std::to_string(actualWidth) + "x" + std::to_string(actualHeight) +
             " texels, not the " + size + " of its set";
  }
  if (listed == 0) return marker + " lists no files";
  return "";
}

}  // namespace engine
