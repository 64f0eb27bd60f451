/*
 * Loads and writes small XML files, cuts delimited text into numbers or rows, and offers a few
 * text helpers. The three parsers share cut, which does the splitting, and the two that yield
 * numbers share pieceValue; they differ in how they treat a trailing delimiter and a piece without
 * a number. All three append to the caller's vector and do not clear it first. The functions keep
 * no state apart from the documents held by keptDocuments.
 */
#include "CommonFunc.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <sstream>

#include "AtomicFile.h"
#include "XmlFileReader.h"
#include "engine/core/FileUtils.h"

namespace {

// Documents whose root elements were handed out; they live until the process ends.
std::vector<std::unique_ptr<tinyxml2::XMLDocument>>& keptDocuments() {
  static std::vector<std::unique_ptr<tinyxml2::XMLDocument>> documents;
  return documents;
}

// Decimal value of a piece: its leading number, or `fallback` when it does not start with one.
int pieceValue(const std::string& piece, int fallback) {
  const char* text = piece.c_str();
  char* end = nullptr;
  // strtol skips leading white space and stops at the first character that is no digit: "12ab"
  // gives 12, while "" and "x3" leave end at the start and give the fallback.
  const long value = std::strtol(text, &end, 10);
  return end == text ? fallback : static_cast<int>(value);
}

// The pieces of `text` between occurrences of `delimiter` (empty delimiter: the whole text).
std::vector<std::string> cut(const std::string& text, const std::string& delimiter) {
  std::vector<std::string> pieces;
  if (delimiter.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  // Two delimiters in a row give an empty piece, and the rest after the last delimiter is added
  // even when empty: "a,b," gives "a", "b" and "". The result thus has at least one piece, which
  // lets callers use back() and pop_back() without a check.
  size_t start = 0;
  for (size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + delimiter.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

tinyxml2::XMLElement* CommonFunc::loadMapDictFile(const char* path) {
  auto document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!XmlFileReader("CommonFunc", path).load(*document)) return nullptr;
  tinyxml2::XMLElement* root = document->RootElement();
  // The root belongs to its document, so the document has to outlive this call. The vector holds
  // pointers, so its growth does not move the documents and earlier roots stay valid. Loading the
  // same path again parses it anew and keeps one more document.
  keptDocuments().push_back(std::move(document));
  return root;
}

bool CommonFunc::createXmlFile(const char* path, int number, char* text) {
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
  tinyxml2::XMLElement* include = document.NewElement("include");
  document.InsertEndChild(include);
  tinyxml2::XMLElement* data = document.NewElement("data");
  data->SetAttribute("id", number);
  data->SetAttribute("data", text ? text : "");
  include->InsertEndChild(data);
  return document.SaveFile(path, false) == tinyxml2::XML_SUCCESS;
}

bool CommonFunc::loadInnerDictFile(tinyxml2::XMLDocument& document, const char* path) {
  return XmlFileReader("CommonFunc", path).load(document);
}

bool CommonFunc::stringEqual(const char* a, const char* b, int n) {
  // Two null pointers count as equal, and the same pointer does so even for a negative n. For two
  // different non-null texts, n = 0 gives true.
  if (a == b) return true;
  if (!a || !b || n < 0) return false;
  return std::strncmp(a, b, static_cast<size_t>(n)) == 0;
}

bool CommonFunc::writeToNativePlace(char* text, const char* fileName) {
  const std::string path = engine::FileUtils::getInstance()->getWritablePath() + fileName;
  return AtomicFile::replace(path, text ? text : "");
}

void CommonFunc::parseStringToIntArray(std::vector<int>& out, const char* text, char delimiter) {
  std::vector<std::string> pieces = cut(text ? text : "", std::string(1, delimiter));
  // Drops the one empty piece after a trailing delimiter, or the sole piece of an empty or null
  // text, which then appends nothing. "3,,x,5," appends 3, 0, 0, 5.
  if (pieces.back().empty()) pieces.pop_back();
  for (const std::string& piece : pieces) out.push_back(pieceValue(piece, 0));
}

void CommonFunc::split(std::vector<int>& out, std::string text, std::string delimiter) {
  if (delimiter.empty()) return;
  // With the delimiter appended every piece, the last included, ends with one.
  std::vector<std::string> pieces = cut(text + delimiter, delimiter);
  // Drops the empty rest behind the appended delimiter. "3,,x" appends 3, -1, -1. Unlike in
  // parseStringToIntArray, an empty text appends one -1, and "3," appends 3 and -1.
  pieces.pop_back();
  for (const std::string& piece : pieces) out.push_back(pieceValue(piece, -1));
}

void CommonFunc::splitDoubleArray(std::vector<std::vector<std::string>>& out, std::string text,
                                  std::string delimiter, int columns) {
  if (columns < 1) return;
  std::vector<std::string> pieces = cut(text, delimiter);
  // A text ending with the delimiter has no piece after it.
  if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  std::vector<std::string> row;
  for (std::string& piece : pieces) {
    row.push_back(std::move(piece));
    if (static_cast<int>(row.size()) == columns) {
      out.push_back(std::move(row));
      // A moved-from vector has no guaranteed content, so it is cleared before the next row. With
      // columns 2, "a,b,c" gives the rows {a, b} and {c}.
      row.clear();
    }
  }
  if (!row.empty()) out.push_back(std::move(row));
}

std::string CommonFunc::getCurTimeStr() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream text;
  text.imbue(std::locale::classic());  // plain digits whatever the global C++ locale is
  // The fields are not padded with zeros, so the length varies: 5 January 2024, 09:03:07 gives
  // "202415937".
  text << local.tm_year + 1900 << local.tm_mon + 1 << local.tm_mday << local.tm_hour << local.tm_min
       << local.tm_sec;
  return text.str();
}
