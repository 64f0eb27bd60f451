/*
 * Shortens the words that are wider than a line and copies everything else unchanged. The caller
 * supplies the measuring function, so no font is needed here.
 */
#include "ToastText.h"

#include <cstddef>

namespace ToastText {
namespace {

constexpr char kEllipsis[] = "\xE2\x80\xA6";  // "…"

// In UTF-8 these bytes have the form 10xxxxxx; cutting before one would split a character.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The longest end of `word` that fits behind the ellipsis: from a separator if one fits, else
// from a character boundary.
std::string shortenFromLeft(const std::string& word, float maxWidth,
                            const std::function<float(const std::string&)>& width) {
  std::string byCharacter;
  // Cuts move rightwards, so the first candidate that fits is the longest. For
  // "/data/files/log.txt", "…/files/log.txt" is preferred to a slightly longer cut inside "data".
  for (std::size_t cut = 1; cut < word.size(); ++cut) {
    if (isContinuationByte(word[cut])) continue;
    const std::string candidate = kEllipsis + word.substr(cut);
    if (width(candidate) > maxWidth) continue;
    if (word[cut] == '/' || word[cut] == '\\') return candidate;
    if (byCharacter.empty()) byCharacter = candidate;
    // With no separator left ahead, the first fitting cut is final.
    if (word.find_first_of("/\\", cut) == std::string::npos) return byCharacter;
  }
  // If even the last character does not fit behind the ellipsis, the word comes back whole and too
  // wide.
  return byCharacter.empty() ? word : byCharacter;
}

}  // namespace

std::string shortenLongWords(const std::string& text, float maxWidth,
                             const std::function<float(const std::string&)>& width) {
  std::string fitted;
  std::size_t start = 0;
  // start equals the size for an empty text or after a trailing separator; that pass adds an empty
  // word and ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    fitted += word.empty() || width(word) <= maxWidth ? word : shortenFromLeft(word, maxWidth, width);
    if (end < text.size()) fitted += text[end];
    start = end + 1;
  }
  return fitted;
}

}  // namespace ToastText
