// The engine's one UTF-8 decoder and encoder. Malformed input becomes U+FFFD, one for each
// maximal ill-formed subsequence (the longest start of a valid sequence, or else one byte), so
// "\xE2\x82" is one U+FFFD and an overlong "\xC0\xAF" is two.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at `text[pos]` (which must be inside `text`), or U+FFFD; moves `pos`
// past what it read.
char32_t next(std::string_view text, size_t& pos);
// Every code point of `text`.
std::u32string decode(std::string_view text);
// Appends the UTF-8 form of `code`; a surrogate or a value past U+10FFFF is written as U+FFFD.
void append(std::string& out, char32_t code);
// `text` with every malformed subsequence replaced by U+FFFD (well-formed text is unchanged).
std::string sanitize(std::string_view text);

}  // namespace engine::utf8
