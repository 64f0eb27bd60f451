#include "TipsDict.h"

#include "CommonFunc.h"
#include "Translations.h"
#include "XmlFileReader.h"

TipsDict* TipsDict::m_dict = nullptr;

TipsDict* TipsDict::getInstance() {
  if (!m_dict) {
    // Lives until the process ends; the holder frees it then.
    static TipsDict holder;
    m_dict = &holder;
    m_dict->loadInfos();
  }
  return m_dict;
}

void TipsDict::loadInfos() {
  const char* file = "res/labelstring.xml";
  // The texts are copied out, so the document goes when the load ends (a reload keeps nothing).
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!CommonFunc::loadInnerDictFile(document, file)) return;
  const tinyxml2::XMLElement* root = document.RootElement();
  if (!root) return;
  XmlFileReader reader("TipsDict", file);
  for (auto* data = root->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
    const int key = reader.intAttribute(data, "key");
    // The first text of a repeated key wins.
    infos_.emplace(key, reader.textAttribute(data, "value"));
  }
}

const std::string& TipsDict::getTips(int key) const {
  static const std::string kNone;
  const auto found = infos_.find(key);
  return Translations::orEnglish(Translations::label(key), found == infos_.end() ? kNone : found->second);
}
