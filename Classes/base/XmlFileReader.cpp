/*
 * Parses an XML asset and reads values from it without making callers check for null. A lookup
 * that fails returns null, 0 or an empty string and raises missing_, and the other readers accept
 * that null in turn, so lookups can be chained. The destructor reports the total, which keeps a
 * badly damaged file to one warning.
 */
#include "XmlFileReader.h"

#include <cstdlib>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

// Only the pointer to the module name is kept, and the destructor still logs with it, so that
// string must outlive the reader.
XmlFileReader::XmlFileReader(const char* module, const char* file) : module_(module), file_(file) {}

XmlFileReader::~XmlFileReader() {
  if (missing_ > 0) {
    engine::logWarn(module_, "'%s': %d missing elements or values read as 0 or empty", file_.c_str(),
                    missing_);
  }
}

bool XmlFileReader::load(tinyxml2::XMLDocument& document) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const engine::Data bytes = files->getDataFromFile(file_);
  if (bytes.empty()) {
    // A missing or unreadable file has been reported by the file layer already.
    if (files->isFileExist(file_)) engine::logError(module_, "'%s' is empty", file_.c_str());
    return false;
  }
  // The length is passed along, so the bytes need no terminating NUL.
  if (document.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != tinyxml2::XML_SUCCESS) {
    engine::logError(module_, "'%s' is not valid XML: %s", file_.c_str(), document.ErrorStr());
    return false;
  }
  return true;
}

const tinyxml2::XMLElement* XmlFileReader::section(const tinyxml2::XMLDocument& document, const char* name) {
  const tinyxml2::XMLElement* found = document.FirstChildElement(name);
  const tinyxml2::XMLElement* root = document.RootElement();
  // The document level is tried first. In <data><items/></data>, "items" is not found there but is
  // found under the root, data; deeper levels are not searched.
  if (!found && root) found = root->FirstChildElement(name);
  if (!found) ++missing_;
  return found;
}

const tinyxml2::XMLElement* XmlFileReader::child(const tinyxml2::XMLNode* parent, const char* name) {
  const tinyxml2::XMLElement* found = parent ? parent->FirstChildElement(name) : nullptr;
  if (!found) ++missing_;
  return found;
}

int XmlFileReader::intAttribute(const tinyxml2::XMLElement* element, const char* name) {
  int value = 0;
  if (!element || element->QueryIntAttribute(name, &value) != tinyxml2::XML_SUCCESS) {
    ++missing_;
    return 0;
  }
  return value;
}

std::string XmlFileReader::textAttribute(const tinyxml2::XMLElement* element, const char* name) {
  const char* value = element ? element->Attribute(name) : nullptr;
  if (!value) {
    ++missing_;
    return "";
  }
  return value;
}

std::string XmlFileReader::childText(const tinyxml2::XMLNode* parent, const char* name) {
  const tinyxml2::XMLElement* element = child(parent, name);
  // An element without text gives an empty string and is not counted; only child() counts here.
  const char* text = element ? element->GetText() : nullptr;
  return text ? text : "";
}

int XmlFileReader::elementInt(const tinyxml2::XMLElement* element) {
  const char* text = element ? element->GetText() : nullptr;
  char* end = nullptr;
  const long value = text ? std::strtol(text, &end, 10) : 0;
  // strtol leaves end at the start when it finds no digits: "12px" gives 12, while "px" counts as
  // missing.
  if (!text || end == text) {
    ++missing_;
    return 0;
  }
  return static_cast<int>(value);
}
