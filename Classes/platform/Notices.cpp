/*
 * Turns a notice key into words from the label table and passes them to the platform's toast. text
 * looks up and fills in the words, show displays them, and showProgressNotKept picks its key from
 * the state PlayerData reports.
 */
#include "Notices.h"

#include "PlatformFunc.h"
#include "PlayerData.h"
#include "TipsDict.h"
#include "XMLTextData.h"
#include "engine/core/Log.h"

namespace Notices {

std::string text(Key key, const std::string& detail) {
  std::string words = TipsDict::getInstance()->getTips(key);
  if (words.empty()) {
    engine::logError("notices", "label table has no text %d", static_cast<int>(key));
    return std::to_string(static_cast<int>(key));
  }
  XMLTextData::replaceSign(words, detail, "@s");
  return words;
}

void show(Key key, const std::string& detail) { PlatformFunc::showToast(text(key, detail).c_str()); }

void showProgressNotKept() {
  // Without a default case, a compiler that checks enum switches can point out a new NotKept value
  // left unhandled here.
  switch (PlayerData::getInstance()->progressNotKept()) {
    case PlayerData::NotKept::No:
      return;
    case PlayerData::NotKept::AnotherCopy:
      return show(kOpenTwice);
    case PlayerData::NotKept::SaveUnreadable:
      return show(kSaveUnreadable);
    case PlayerData::NotKept::SaveNotKeptAside:
      return show(kSaveNotKeptAside);
  }
}

}  // namespace Notices
