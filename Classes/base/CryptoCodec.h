// Base64 (RFC 4648, standard alphabet, padded, one line) and MD5 (RFC 1321) over libcrypto.
#pragma once

#include <string>

namespace CryptoCodec {

// Base64 of the bytes, without line breaks.
std::string base64Encode(const std::string& bytes);
// Decodes one Base64 text into `bytes`; false (and `bytes` untouched) when it does not decode.
[[nodiscard]] bool base64Decode(const std::string& text, std::string& bytes);
// MD5 digest of the bytes as 32 lower-case hexadecimal digits; empty (logged) when libcrypto fails.
std::string md5Hex(const std::string& bytes);

}  // namespace CryptoCodec
