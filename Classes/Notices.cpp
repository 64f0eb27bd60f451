/*
 * Looks up a label text, fills in its detail and passes it to the platform's toast.
 */
#include "Notices.h"

#include "PlatformFunc.h"
#include "TipsDict.h"
#include "XMLTextData.h"
#include "engine/core/Log.h"

namespace Notices {

std::string text(Key key, const std::string& detail) {
  std::string words = TipsDict::getInstance()->getTips(key);
  if (words.empty()) {
    engine::logError("notices", "label table has no text %d", static_cast<int>(key));
    // Returned before the "@s" step, so `detail` does not appear in this fallback.
    return std::to_string(static_cast<int>(key));
  }
  XMLTextData::replaceSign(words, detail, "@s");
  return words;
}

void show(Key key, const std::string& detail) { PlatformFunc::showToast(text(key, detail).c_str()); }

}  // namespace Notices
