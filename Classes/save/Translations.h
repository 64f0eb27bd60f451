// The texts of the language shown, from "res/lang/<code>.xml", laid over the English of the data
// tables and layouts: a text the language file lacks is shown in English.
#pragma once

#include <string>

#include "TaskWording.h"

namespace Translations {

// Reads the language file of `code`; English (the data tables themselves) has none. A missing or
// malformed file is logged and leaves every text in English.
void load(const std::string& code);

// The shown language's text, or null where it has none (then the English one stands).
const std::string* label(int key);         // "res/labelstring.xml" key
const TaskWording* taskShort(int id);      // a task kind's short forms
const TaskWording* taskLong(int id);       // and its long ones
const std::string* playerName(int index);  // the shop's players
const std::string* playerInfo(int index);
const std::string* backgroundName(int index);
const std::string* layoutText(const std::string& file, const std::string& node);

// `found`, or `english` where there is no translation.
inline const std::string& orEnglish(const std::string* found, const std::string& english) {
  return found ? *found : english;
}

}  // namespace Translations
