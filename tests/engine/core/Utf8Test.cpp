// The UTF-8 decoder and encoder: well-formed text, and one U+FFFD per maximal ill-formed
// subsequence for truncated sequences, overlongs, surrogates and bytes that start nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf8.h"

namespace {

using engine::utf8::decode;
// Short name for U+FFFD, so that each R in an expected string stands for one replacement.
constexpr char32_t R = engine::utf8::kReplacement;

TEST(Utf8Test, DecodesWellFormedAndReplacesEachMaximalBadSubsequence) {
  // Literals are split where a letter from a to f follows a hex escape, because \x82A would
  // otherwise be read as a single escape.
  const struct {
    const char* name;
    std::string in;
    std::u32string out;
  } cases[] = {
      {"empty", "", U""},
      {"ascii", "Ab", U"Ab"},
      {"two bytes", "\xC3\xA9", U"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
      {"four bytes", "\xF0\x9F\x8F\x80", U"\U0001F3C0"},
      {"last of the planes", "\xEF\xBF\xBF\xF4\x8F\xBF\xBF", U"\uFFFF\U0010FFFF"},
      {"three-byte form cut after two", "\xE2\x82", {R}},
      {"cut form before ascii",
       "\xE2\x82"
       "A",
       {R, 'A'}},
      {"four-byte form cut after three", "\xF0\x9F\x8F", {R}},
      {"lone lead at the end", "x\xC3", {'x', R}},
      {"lone continuation", "\x80\xBF", {R, R}},
      {"overlong two bytes", "\xC0\xAF", {R, R}},
      {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"lead above F4", "\xF5\x80\xFF", {R, R, R}},
      {"mixed",
       "a\xF1\x80\x80\xE1\x80\xC2"
       "b\x80"
       "c\x80\xBF"
       "d",
       {'a', R, R, R, 'b', R, 'c', R, R, 'd'}},
  };
  // In the mixed row, F1 80 80, E1 80 and C2 are each cut short by the byte after them, so they
  // give three replacements in a row before the b.
  for (const auto& c : cases) {
    EXPECT_EQ(decode(c.in), c.out) << c.name;
    // Sanitizing must equal decoding and then encoding again, so the wanted bytes are built from
    // the decoded text: x followed by a lone C3 becomes x, EF, BF, BD.
    std::string encoded;
    for (const char32_t code : c.out) engine::utf8::append(encoded, code);
    EXPECT_EQ(engine::utf8::sanitize(c.in), encoded) << c.name;
  }
}

// 7FF and 800 sit on either side of the step from two bytes to three. The surrogate D800 and
// 110000, one past the last code point, both come out as the three bytes of U+FFFD.
TEST(Utf8Test, EncodesOnlyScalarValues) {
  const struct {
    char32_t code;
    std::string out;
  } cases[] = {
      {0x24, "$"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0xD800, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    std::string out;
    engine::utf8::append(out, c.code);
    EXPECT_EQ(out, c.out) << std::hex << static_cast<unsigned>(c.code);
  }
}

}  // namespace
