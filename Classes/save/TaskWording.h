// A task text of "taskdata.xml" (or of a language file) with the forms written for exact counts
// ("Play 1 final shot") and for plural categories, so a screen can show the wording that agrees
// with the number it puts in.
#pragma once

#include <tinyxml2.h>

#include <map>
#include <string>

#include "Plurals.h"

struct TaskWording {
  std::string general;                              // the form for every count without its own
  std::map<int, std::string> byCount;               // count -> the form written for exactly that count
  std::map<Plurals::Plural, std::string> byPlural;  // category -> the form for its counts

  // The form for exactly `count`, else the one of its category `plural`, else the general one.
  const std::string& forCount(int count, Plurals::Plural plural) const;

  // Reads the children `name` of `data`: the first without a "count" or "plural" attribute is the
  // general form; each with a numeric count="N" is the form for N, each with plural="one", "few"
  // or "many" the form of that category (the first of a repeat wins); a count that is no number
  // is skipped. Absent children leave the texts empty.
  static TaskWording read(const tinyxml2::XMLElement* data, const char* name);
};
