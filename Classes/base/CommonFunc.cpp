/*
 * Loads an XML asset through a temporary XmlFileReader that logs failures.
 */
#include "CommonFunc.h"

#include "XmlFileReader.h"

bool CommonFunc::loadInnerDictFile(tinyxml2::XMLDocument& document, const char* path) {
  return XmlFileReader("CommonFunc", path).load(document);
}
