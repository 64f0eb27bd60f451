/*
 * Keeps one catalogue, built on first use from two XML files, and answers lookups by id or index
 * from it. getInstance runs both loaders right after construction, so its callers find the
 * collections already filled. Names and descriptions are looked up in Translations at each call,
 * with the loaded text as the fallback, so a language change shows without loading the catalogue
 * again.
 */
#include "ShopData.h"

#include "Translations.h"
#include "XmlFileReader.h"
#include "engine/core/Log.h"

namespace {

const char kLogModule[] = "ShopData";
// Outlives every call, so the getters that return a reference have something to refer to when the
// index is out of range.
const std::string kNoText;

// Gold price of the three in-game items, by item index.
constexpr int kItemCosts[] = {30, 35, 20};

}  // namespace

ShopData* ShopData::shopdt = nullptr;

ShopData* ShopData::getInstance() {
  if (!shopdt) {
    shopdt = new ShopData();
    shopdt->setupPayData();
    shopdt->setupShopData();
  }
  return shopdt;
}

// Pointers from getPresentPack and references to the catalogue's own texts end with the instance.
// Clearing the pointer makes the next getInstance load both files again.
void ShopData::purge() {
  delete shopdt;
  shopdt = nullptr;
}

int ShopData::getItemCost(int item) {
  const bool known = item >= 0 && item < static_cast<int>(sizeof kItemCosts / sizeof kItemCosts[0]);
  ENGINE_ASSERT(known, "getItemCost: no such item");
  return known ? kItemCosts[item] : -1;
}

int ShopData::getGoldPackCount() const { return static_cast<int>(goldPacks_.size()); }

int ShopData::getGoldPackNum(int id) const {
  const auto found = goldPacks_.find(id);
  return found == goldPacks_.end() ? 0 : found->second;
}

const std::vector<int>* ShopData::getPresentPack(int id) const {
  const auto found = presentPacks_.find(id);
  return found == presentPacks_.end() ? nullptr : &found->second;
}

int ShopData::getPlayerCount() const { return static_cast<int>(players_.size()); }

// The index is checked against the loaded players first, so a translation for a player the
// catalogue lacks is not returned.
const std::string& ShopData::getPlayerName(int index) const {
  if (index < 0 || index >= getPlayerCount()) return kNoText;
  return Translations::orEnglish(Translations::playerName(index), players_[static_cast<size_t>(index)].first);
}

const std::string& ShopData::getPlayerInfo(int index) const {
  if (index < 0 || index >= getPlayerCount()) return kNoText;
  return Translations::orEnglish(Translations::playerInfo(index),
                                 players_[static_cast<size_t>(index)].second);
}

int ShopData::getBackgroundCount() const { return static_cast<int>(backgrounds_.size()); }

const std::string& ShopData::getBackgroundName(int index) const {
  if (index < 0 || index >= getBackgroundCount()) return kNoText;
  return Translations::orEnglish(Translations::backgroundName(index),
                                 backgrounds_[static_cast<size_t>(index)]);
}

void ShopData::setupPayData() {
  XmlFileReader reader(kLogModule, "paydata.xml");
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!reader.load(document)) return;

  if (const tinyxml2::XMLElement* gold = reader.section(document, "gold")) {
    for (auto* data = gold->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
      const int id = reader.intAttribute(data, "id");
      // Assignment lets the last of a repeated id win, whereas the translation tables keep the
      // first.
      goldPacks_[id] = reader.intAttribute(data, "num");
    }
  }
  if (const tinyxml2::XMLElement* present = reader.section(document, "present")) {
    for (auto* data = present->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
      const int id = reader.intAttribute(data, "id");
      // Four amounts in order: item 0, item 1, item 2, gold; a missing one is 0.
      std::vector<int> amounts;
      const tinyxml2::XMLElement* num = reader.child(data, "num");
      // Runs four times however many "num" elements there are, so callers can index all four
      // amounts. Two elements holding 5 and 2 give 5, 2, 0, 0.
      for (int i = 0; i < 4; ++i) {
        amounts.push_back(reader.elementInt(num));
        if (num) num = num->NextSiblingElement("num");
      }
      presentPacks_[id] = amounts;
    }
  }
}

void ShopData::setupShopData() {
  XmlFileReader reader(kLogModule, "shopdata.xml");
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!reader.load(document)) return;

  if (const tinyxml2::XMLElement* player = reader.section(document, "player")) {
    for (auto* data = player->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
      std::string name = reader.childText(data, "name");
      // The position in the file becomes the index, and translations are matched by that number,
      // so reordering the entries would pair players with the wrong texts.
      players_.emplace_back(std::move(name), reader.childText(data, "info"));
    }
  }
  if (const tinyxml2::XMLElement* background = reader.section(document, "background")) {
    for (auto* data = background->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
      // GetText is null for an element without text; the entry still takes its slot, so later
      // indices do not shift.
      const char* text = data->GetText();
      backgrounds_.emplace_back(text ? text : "");
    }
  }
}
