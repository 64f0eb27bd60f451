// Numbered label texts from "res/labelstring.xml" (data elements with "key" and "value").
#pragma once

#include <map>
#include <string>

class TipsDict {
 public:
  // The table, created and loaded on first use; lives until the process ends.
  // Engine thread only.
  static TipsDict* getInstance();

  // Loads the label file; a missing or malformed one leaves the table empty.
  void loadInfos();
  // The text under `key` in the shown language (English where it has none), or an empty text;
  // the reference stays valid until the language changes.
  const std::string& getTips(int key) const;

  // The instance once built (not owned by callers), or null before the first getInstance.
  static TipsDict* m_dict;

 private:
  TipsDict() = default;
  std::map<int, std::string> infos_;
};
