// Reads one XML content file for a data table: parses it through the search paths and hands
// out values with the safe defaults (0, empty), logging one line per file for what was missing.
#pragma once

#include <tinyxml2.h>

#include <string>

class XmlFileReader {
 public:
  // `module` prefixes the log lines; `file` is the asset name.
  XmlFileReader(const char* module, const char* file);
  // Logs one line naming the file when values were missing.
  ~XmlFileReader();

  // Parses the file into `document` (entities processed, white space kept); false with one
  // log line when the file is missing, empty or malformed.
  [[nodiscard]] bool load(tinyxml2::XMLDocument& document);

  // A top-level section `name` of the document, or of its single root element when the
  // sections are wrapped in one; null (counted as missing) when neither holds it.
  const tinyxml2::XMLElement* section(const tinyxml2::XMLDocument& document, const char* name);
  // The first child element `name`, or null (counted as missing).
  const tinyxml2::XMLElement* child(const tinyxml2::XMLNode* parent, const char* name);
  // Integer attribute; 0 when absent or not a number (counted as missing).
  int intAttribute(const tinyxml2::XMLElement* element, const char* name);
  // Text attribute; empty when absent (counted as missing).
  std::string textAttribute(const tinyxml2::XMLElement* element, const char* name);
  // Text content of child `name`; empty when the child is absent (counted) or has no text.
  std::string childText(const tinyxml2::XMLNode* parent, const char* name);
  // Leading decimal number of an element's text; 0 for a missing element or text (counted).
  int elementInt(const tinyxml2::XMLElement* element);

  XmlFileReader(const XmlFileReader&) = delete;
  XmlFileReader& operator=(const XmlFileReader&) = delete;

 private:
  const char* module_;
  std::string file_;
  int missing_ = 0;
};
