// The shop tables ("paydata.xml", "shopdata.xml"): the same bytes as both files, then every getter.
#include "FuzzSupport.h"
#include "ShopData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::asText(data, size);
  fuzz::writeScratchFile("paydata.xml", text);
  fuzz::writeScratchFile("shopdata.xml", text);
  ShopData* shop = ShopData::getInstance();
  // Runs from -1 up to the count itself, one step past either end: with 2 packs the ids are -1, 0,
  // 1 and 2.
  for (int id = -1; id <= shop->getGoldPackCount(); ++id) shop->getGoldPackNum(id);
  for (int id = 299; id < 305; ++id) shop->getPresentPack(id);
  for (int index = -1; index <= shop->getPlayerCount(); ++index) {
    shop->getPlayerName(index);
    shop->getPlayerInfo(index);
  }
  for (int index = -1; index <= shop->getBackgroundCount(); ++index) shop->getBackgroundName(index);
  // The tables belong to a shared instance, so it is dropped here to keep this input's entries
  // from the next.
  ShopData::purge();
  return 0;
}
