/*
 * Gathers the wordings of one text from sibling XML elements and picks the one for a number, from
 * the narrowest match to the widest.
 */
#include "TaskWording.h"

const std::string& TaskWording::forCount(int count, Plurals::Plural plural) const {
  const auto exact = byCount.find(count);
  if (exact != byCount.end()) return exact->second;
  const auto category = byPlural.find(plural);
  return category == byPlural.end() ? general : category->second;
}

TaskWording TaskWording::read(const tinyxml2::XMLElement* data, const char* name) {
  TaskWording wording;
  bool haveGeneral = false;
  for (auto* form = data->FirstChildElement(name); form; form = form->NextSiblingElement(name)) {
    const char* text = form->GetText();
    // "count" is tested first, so a form carrying both attributes is never filed under its plural,
    // even when its count is not a number.
    if (form->Attribute("count")) {
      int count = 0;
      if (form->QueryIntAttribute("count", &count) == tinyxml2::XML_SUCCESS)
        wording.byCount.emplace(count, text ? text : "");
    } else if (const char* plural = form->Attribute("plural")) {
      wording.byPlural.emplace(Plurals::named(plural), text ? text : "");
    } else if (!haveGeneral) {
      wording.general = text ? text : "";
      haveGeneral = true;
    }
  }
  return wording;
}
