// The read-only shop catalogue from "paydata.xml" and "shopdata.xml": gold packs, gift packs,
// players, backgrounds, and the fixed gold prices of the three items.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class ShopData {
 public:
  // The instance, created and loaded on first use; owned by the class until purge.
  // Engine thread only, like every operation below.
  static ShopData* getInstance();
  static void purge();

  // Gold price of item 0, 1 or 2 (30, 35, 20); -1 with an assertion line for any other.
  int getItemCost(int item);

  // Gold packs: ids 0 to count-1, each granting an amount of gold (0 for an unknown id).
  int getGoldPackCount() const;
  int getGoldPackNum(int id) const;
  // Gift pack `id` (300 + type): amounts of item 0, 1, 2 and gold; null when absent.
  // Owned by the catalogue.
  const std::vector<int>* getPresentPack(int id) const;

  // Players by index: name and description (the description may hold backslash-n).
  int getPlayerCount() const;
  const std::string& getPlayerName(int index) const;
  const std::string& getPlayerInfo(int index) const;

  // Backgrounds by index (0 is the random choice).
  int getBackgroundCount() const;
  const std::string& getBackgroundName(int index) const;

  // Parse the two catalogue files; missing ones leave their collections empty.
  void setupPayData();
  void setupShopData();

  // The instance getInstance built (owned by the class), or null before it or after purge.
  static ShopData* shopdt;

 private:
  ShopData() = default;

  std::map<int, int> goldPacks_;
  std::map<int, std::vector<int>> presentPacks_;
  std::vector<std::pair<std::string, std::string>> players_;
  std::vector<std::string> backgrounds_;
};
