// Placeholder substitution in texts from data files, and the holder of "textdata.xml".
#pragma once

#include <tinyxml2.h>

#include <string>

class XMLTextData {
 public:
  // Replaces the first "@n" in `text` with the decimal value, digits grouped as the shown
  // language groups them; no "@n" leaves it unchanged.
  static void replaceSign(std::string& text, int value);
  // Replaces the first occurrence of `sign` in `text` with `replacement`.
  static void replaceSign(std::string& text, std::string replacement, const char* sign);

  // The holder, created on first use (parses "textdata.xml"); owned by the class until purge.
  static XMLTextData* getInstance();
  static void purge();

  // The parsed document (owned by this object).
  tinyxml2::XMLDocument& getDocument() { return document_; }

  static XMLTextData* xmldt;

 private:
  XMLTextData();
  tinyxml2::XMLDocument document_;
};
