// Fits a toast's words to its line width: a word wider than a line (a long file path) keeps its
// end, cut at a path separator where one fits, and starts with "…", so lines break between words.
#pragma once

#include <functional>
#include <string>

namespace ToastText {

// `width` measures a text in points. Bytes that are not UTF-8 stay as they are; a cut never
// splits a character.
std::string shortenLongWords(const std::string& text, float maxWidth,
                             const std::function<float(const std::string&)>& width);

}  // namespace ToastText
