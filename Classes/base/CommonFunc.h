// Reading the game's XML content files.
#pragma once

#include <tinyxml2.h>

class CommonFunc {
 public:
  CommonFunc() = default;
  ~CommonFunc() = default;

  // Parses the XML asset at `path` into `document`; false (logged) when missing, empty or malformed.
  [[nodiscard]] static bool loadInnerDictFile(tinyxml2::XMLDocument& document, const char* path);
};
