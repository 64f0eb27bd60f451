// A task text of "taskdata.xml" with the forms written for exact counts ("Play 1 final shot"), so a
// screen can show the wording that agrees with the number it puts in.
#pragma once

#include <tinyxml2.h>

#include <map>
#include <string>

struct TaskWording {
  std::string general;                 // the form for every count without its own
  std::map<int, std::string> byCount;  // count -> the form written for exactly that count

  // The form for `count`, else the general one.
  const std::string& forCount(int count) const;

  // Reads the children `name` of `data`: the first without a "count" attribute is the general
  // form; each with a numeric count="N" is the form for N (the first of a repeated count wins);
  // a count that is no number is skipped. Absent children leave the texts empty.
  static TaskWording read(const tinyxml2::XMLElement* data, const char* name);
};
