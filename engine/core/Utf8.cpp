/*
 * Turns UTF-8 bytes into code points and back, putting kReplacement in place of whatever is
 * ill-formed. Everything that reads goes through next, which takes one code point and moves the
 * caller's position on; decode collects the results, and sanitize encodes them again through
 * append.
 */
#include "engine/core/Utf8.h"

namespace engine::utf8 {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The lead byte's sequence length (0 when it cannot start one) and the range its second byte
// must fall in; the narrower ranges shut out overlongs, surrogates and values past U+10FFFF.
struct Lead {
  int length;
  unsigned char secondLow, secondHigh;
};

Lead leadOf(unsigned char byte) {
  if (byte < 0x80) return {1, 0, 0};
  // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms.
  if (byte < 0xC2) return {0, 0, 0};
  if (byte < 0xE0) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte < 0xF0) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte < 0xF4) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

// Needs pos < text.size(). At least the lead byte is consumed, so callers' loops end. A byte that
// breaks a sequence is left unread and may start the next one: E2 82 41 gives one kReplacement,
// then 'A'.
char32_t next(std::string_view text, size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  const Lead form = leadOf(lead);
  if (form.length == 1) return lead;
  if (form.length == 0) return kReplacement;
  if (pos >= text.size()) return kReplacement;
  const auto second = static_cast<unsigned char>(text[pos]);
  if (second < form.secondLow || second > form.secondHigh) return kReplacement;
  static const unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  // The mask keeps the lead's payload bits, and each continuation adds six. For E2 82 AC: 0x2,
  // then 0x82, then 0x20AC.
  char32_t code = lead & kLeadMask[form.length];
  for (int taken = 1; taken < form.length; ++taken) {
    if (pos >= text.size() || !isContinuation(static_cast<unsigned char>(text[pos]))) return kReplacement;
    code = (code << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  }
  return code;
}

std::u32string decode(std::string_view text) {
  std::u32string out;
  // Each code point uses up at least one byte, so this is enough room.
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) out.push_back(next(text, pos));
  return out;
}

void append(std::string& out, char32_t code) {
  // Surrogates and values past the Unicode limit have no valid encoding.
  if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = kReplacement;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) append(out, next(text, pos));
  return out;
}

}  // namespace engine::utf8
