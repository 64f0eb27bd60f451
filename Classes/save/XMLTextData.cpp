/*
 * Fills marked places in a text and holds one parsed document. The number form formats its value
 * and hands on to the string form; getInstance parses at first use and again after purge.
 */
#include "XMLTextData.h"

#include "Languages.h"
#include "Plurals.h"
#include "XmlFileReader.h"

XMLTextData* XMLTextData::xmldt = nullptr;

void XMLTextData::replaceSign(std::string& text, int value) {
  replaceSign(text, Plurals::groupDigits(Languages::current().code, value), "@n");
}

void XMLTextData::replaceSign(std::string& text, std::string replacement, const char* sign) {
  const std::string marker = sign ? sign : "";
  // An empty marker would match at position 0 and put the replacement in front of the text.
  if (marker.empty()) return;
  const size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), replacement);
}

XMLTextData::XMLTextData() : document_(true, tinyxml2::PRESERVE_WHITESPACE) {}

XMLTextData* XMLTextData::getInstance() {
  if (!xmldt) {
    xmldt = new XMLTextData();
    // A missing or broken file is logged and leaves the document empty.
    static_cast<void>(XmlFileReader("XMLTextData", "textdata.xml").load(xmldt->document_));
  }
  return xmldt;
}

void XMLTextData::purge() {
  delete xmldt;
  xmldt = nullptr;
}
