/*
 * Checks the codec against published test vectors: Base64 in both directions and MD5 as lower-case
 * hex. Decoding reports success by its return value and writes the bytes to an argument, so the
 * rejection test watches both.
 */
#include <gtest/gtest.h>

#include "CryptoCodec.h"

TEST(Base64, RfcVectorsRoundTrip) {
  const struct {
    const char* bytes;
    const char* text;
  } vectors[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
  // Lengths 0 to 6 go through the padding cases: 1 and 4 bytes end in two signs, 2 and 5 in one, 3
  // and 6 in none.
  for (const auto& v : vectors) {
    EXPECT_EQ(CryptoCodec::base64Encode(v.bytes), v.text);
    std::string back;
    EXPECT_TRUE(CryptoCodec::base64Decode(v.text, back)) << v.text;
    EXPECT_EQ(back, v.bytes);
  }
  // The length is given because the data starts with a zero byte, where a plain C string would
  // end.
  const std::string binary("\0\xff\x80 ;\0", 6);
  std::string back;
  EXPECT_TRUE(CryptoCodec::base64Decode(CryptoCodec::base64Encode(binary), back));
  EXPECT_EQ(back, binary);
}

TEST(Base64, RejectsTextsThatDoNotDecode) {
  for (const char* text : {"Zg=", "Zg=a", "Z===", "====", "Zm9v\n", "ab!d", "Zm 9v", "Zm9v=Zm9"}) {
    // A marker value shows that a failed decode leaves the output as it was, with no partly
    // decoded bytes.
    std::string bytes = "untouched";
    EXPECT_FALSE(CryptoCodec::base64Decode(text, bytes)) << text;
    EXPECT_EQ(bytes, "untouched");
  }
}

TEST(Md5, RfcVectors) {
  const struct {
    const char* bytes;
    const char* digest;
  } vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  // The last two inputs, of 62 and 80 bytes, need a second 64-byte block once padding and length
  // are added.
  for (const auto& v : vectors) EXPECT_EQ(CryptoCodec::md5Hex(v.bytes), v.digest) << v.bytes;
}
