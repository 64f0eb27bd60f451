#include "CryptoCodec.h"

// MD5's one-shot call is deprecated in favour of EVP_Digest, but EVP_Digest fetches the digest
// through the library's providers, which bring every algorithm along (half a megabyte, gzipped,
// of the browser build); the one-shot call computes the same digest on its own.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <vector>

#include "engine/core/Log.h"

namespace CryptoCodec {

std::string base64Encode(const std::string& bytes) {
  // EVP_EncodeBlock writes 4 characters per 3 bytes and a terminating NUL, without line breaks.
  std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
  const int written = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<int>(bytes.size()));
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(written));
}

bool base64Decode(const std::string& text, std::string& bytes) {
  // Only whole padded quadruples of the standard alphabet decode.
  if (text.size() % 4 != 0) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool alphabet =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    const bool padding = c == '=' && i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == '=');
    if (!alphabet && !padding) return false;
  }
  std::vector<unsigned char> out(text.size() / 4 * 3 + 1);
  const int decoded = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (decoded < 0) return false;
  // EVP_DecodeBlock counts the bytes that padding stands for; drop them.
  size_t size = static_cast<size_t>(decoded);
  if (!text.empty() && text[text.size() - 1] == '=') --size;
  if (text.size() > 1 && text[text.size() - 2] == '=') --size;
  bytes.assign(reinterpret_cast<const char*>(out.data()), size);
  return true;
}

std::string md5Hex(const std::string& bytes) {
  unsigned char digest[MD5_DIGEST_LENGTH];
  if (!MD5(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest)) {
    engine::logError("CryptoCodec", "MD5 digest failed");
    return "";
  }
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0x0F];
  }
  return hex;
}

}  // namespace CryptoCodec
