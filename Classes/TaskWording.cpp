/*
 * Chooses among the wordings of one text by a number, using a table that read fills from sibling
 * XML elements.
 */
#include "TaskWording.h"

const std::string& TaskWording::forCount(int count) const {
  // The result refers into this object, so the object must outlive its use.
  const auto found = byCount.find(count);
  return found == byCount.end() ? general : found->second;
}

TaskWording TaskWording::read(const tinyxml2::XMLElement* data, const char* name) {
  TaskWording wording;
  bool haveGeneral = false;
  for (auto* form = data->FirstChildElement(name); form; form = form->NextSiblingElement(name)) {
    const char* text = form->GetText();
    if (form->Attribute("count")) {
      int count = 0;
      if (form->QueryIntAttribute("count", &count) == tinyxml2::XML_SUCCESS)
        wording.byCount.emplace(count, text ? text : "");
    } else if (!haveGeneral) {
      wording.general = text ? text : "";
      haveGeneral = true;
    }
  }
  return wording;
}
