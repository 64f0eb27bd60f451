// Property-list reading on top of tinyxml2.
#include "Plist.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstring>

#include "engine/core/Numbers.h"

namespace engine {

// Turns property-list XML into a tree of PlistValue nodes and answers typed questions about it.
// parsePlist lets tinyxml2 build its document, checks the root element and hands the first child
// to readValue, which calls itself for dictionary values and array items. The typed lookups all
// start at find, so a missing key and a node that is not a dictionary give the same answer.
// parseNumberList stands apart from the tree: it pulls numbers out of plain text.
const PlistValue* PlistValue::find(const std::string& key) const {
  if (kind != Kind::Dict) return nullptr;
  auto found = dict.find(key);
  return found == dict.end() ? nullptr : &found->second;
}

std::string PlistValue::stringAt(const std::string& key) const {
  const PlistValue* v = find(key);
  return v && v->kind == Kind::String ? v->text : std::string();
}

double PlistValue::numberAt(const std::string& key, double fallback) const {
  const PlistValue* v = find(key);
  if (!v) return fallback;
  if (v->kind == Kind::Integer || v->kind == Kind::Real) return v->number;
  if (v->kind == Kind::Boolean) return v->boolean ? 1 : 0;
  const ParsedNumber<double> parsed = parseDouble(v->text);
  return parsed.read(v->text.data()) ? parsed.value : fallback;
}

bool PlistValue::boolAt(const std::string& key) const {
  const PlistValue* v = find(key);
  if (!v) return false;
  if (v->kind == Kind::Boolean) return v->boolean;
  // Numbers and numeric text share numberAt, whose fallback of 0 turns text that does not read as
  // a number into false.
  return numberAt(key, 0) != 0;
}

namespace {

bool readValue(const tinyxml2::XMLElement* element, PlistValue& out, std::string& error, int depth) {
  // The root value has depth 0 and each container adds one, so 65 levels pass and the next fails.
  // This bounds the recursion, and with it the stack used by a deeply nested document.
  if (depth > 64) {
    error = "nesting too deep";
    return false;
  }
  std::string tag = element->Name();
  const char* text = element->GetText();
  if (tag == "dict") {
    out.kind = PlistValue::Kind::Dict;
    // Keys and values are siblings, so each turn consumes a pair: child starts on the key, is
    // moved to the value at the end of the body, and the loop step then reaches the next key.
    for (const auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
      if (std::string(child->Name()) != "key") {
        error = "line " + std::to_string(child->GetLineNum()) + ": expected <key> in <dict>, found <" +
                child->Name() + ">";
        return false;
      }
      const auto* valueElement = child->NextSiblingElement();
      if (!valueElement) {
        error = "line " + std::to_string(child->GetLineNum()) + ": key without a value";
        return false;
      }
      std::string key = child->GetText() ? child->GetText() : "";
      if (!readValue(valueElement, out.dict[key], error, depth + 1)) return false;
      child = valueElement;
    }
  } else if (tag == "array") {
    out.kind = PlistValue::Kind::Array;
    for (const auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
      out.array.emplace_back();
      if (!readValue(child, out.array.back(), error, depth + 1)) return false;
    }
  } else if (tag == "string") {
    out.kind = PlistValue::Kind::String;
    out.text = text ? text : "";
  } else if (tag == "integer" || tag == "real") {
    out.kind = tag == "integer" ? PlistValue::Kind::Integer : PlistValue::Kind::Real;
    out.text = text ? text : "";
    const ParsedNumber<double> parsed = parseDouble(out.text);
    out.number = parsed.value;
    if (!parsed.read(out.text.data()) || !std::isfinite(out.number)) {
      error = "line " + std::to_string(element->GetLineNum()) + ": <" + tag + "> is not a finite number";
      return false;
    }
  } else if (tag == "true" || tag == "false") {
    out.kind = PlistValue::Kind::Boolean;
    out.boolean = tag == "true";
  } else {
    error = "line " + std::to_string(element->GetLineNum()) + ": unknown element <" + tag + ">";
    return false;
  }
  return true;
}

}  // namespace

bool parsePlist(const std::string& xml, PlistValue& root, std::string& error) {
  tinyxml2::XMLDocument document;
  if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    error = std::string("XML error at line ") + std::to_string(document.ErrorLineNum()) + ": " +
            document.ErrorName();
    return false;
  }
  const auto* plist = document.RootElement();
  if (!plist || std::string(plist->Name()) != "plist" || !plist->FirstChildElement()) {
    error = "not a property list";
    return false;
  }
  // The caller's value is reset only once the XML has proved well formed. A failure inside
  // readValue leaves it partly filled, so it counts only when the result is true.
  root = PlistValue();
  return readValue(plist->FirstChildElement(), root, error, 0);
}

std::vector<float> parseNumberList(const std::string& text) {
  std::vector<float> numbers;
  const char* p = text.c_str();
  const char* last = p + std::strlen(p);
  while (*p) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
      const ParsedNumber<float> parsed = parseFloat(p, last);
      if (!parsed.read(p)) {
        ++p;
        continue;
      }
      // "-nan" and "-inf" read as numbers but are none: dropping them leaves the list short.
      if (std::isfinite(parsed.value)) numbers.push_back(parsed.value);
      // Going on from the end of the number keeps its digits from being read twice. In "{10,-3}"
      // the braces and the comma are skipped one by one, and 10 and -3 are stored.
      p = parsed.end;
    } else {
      ++p;
    }
  }
  return numbers;
}

}  // namespace engine
