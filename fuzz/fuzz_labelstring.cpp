// The label texts ("res/labelstring.xml"), reloaded into the table for every input.
#include "FuzzSupport.h"
#include "TipsDict.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeScratchFile("res/labelstring.xml", fuzz::asText(data, size));
  TipsDict* tips = TipsDict::getInstance();
  tips->loadInfos();
  for (int key = -1; key < 40; ++key) tips->getTips(key);
  return 0;
}
