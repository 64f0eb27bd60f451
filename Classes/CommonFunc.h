// Helpers for the game's XML content files and a few general text utilities.
#pragma once

#include <string>
#include <vector>

#include <tinyxml2.h>

class CommonFunc {
 public:
  CommonFunc() = default;
  ~CommonFunc() = default;

  // Root element of the XML asset at `path` (search paths apply), or null when the file is
  // missing, empty or malformed. The document is kept for the rest of the run; never free it.
  static tinyxml2::XMLElement* loadMapDictFile(const char* path);

  // Writes an XML file holding <include><data id="number" data="text"/></include>.
  static bool createXmlFile(const char* path, int number, char* text);
  // Parses the XML asset at `path` into `document`; false when missing, empty or malformed.
  static bool loadInnerDictFile(tinyxml2::XMLDocument& document, const char* path);
  // Same pointer, or equal over the first n characters (shorter equal texts included).
  static bool stringEqual(const char* a, const char* b, int n);
  // Writes `text` to `fileName` in the writable directory; false when it cannot be written.
  static bool writeToNativePlace(char* text, const char* fileName);
  // Appends the number of every piece between delimiters (0 for no digits); a trailing
  // piece only when not empty.
  static void parseStringToIntArray(std::vector<int>& out, const char* text, char delimiter);
  // Appends the integer of every piece between delimiters; -1 for a piece that is not one.
  static void split(std::vector<int>& out, std::string text, std::string delimiter);
  // Cuts at delimiters and appends rows of up to `columns` pieces (a shorter last row kept).
  static void splitDoubleArray(std::vector<std::vector<std::string>>& out, std::string text,
                               std::string delimiter, int columns);
  // Local year, month, day, hour, minute, second written together without separators.
  static std::string getCurTimeStr();
};
