// The save file: Base64 text decoded into the key table, read, changed and written back.
#include <cstdio>

#include "CryptoCodec.h"
#include "FuzzSupport.h"
#include "PlayerData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpEnvironment();
  return 0;
}

// The first byte picks what the rest is: odd, the table text itself (stored as Base64, so the
// table reader sees any text); even, the file exactly as stored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string rest = fuzz::asText(data + 1, size - 1);
  fuzz::writeScratchFile("savedata", (data[0] & 1) ? CryptoCodec::base64Encode(rest) : rest);
  PlayerData* save = PlayerData::getInstance();
  for (int key : {0, 2, 3, 4, 201, 301, -1}) {
    save->getDataString(key);
    save->getDataInt(key);
    save->getDataBool(key);
  }
  save->addData(2, 1);
  PlayerData::purge();
  std::remove((fuzz::scratchDir() + "savedata.bad").c_str());
  return 0;
}
