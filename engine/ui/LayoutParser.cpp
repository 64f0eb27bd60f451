/*
 * Reads indented text into a tree of LayoutEntry objects, one node per line and two spaces per
 * level. parseLayout handles lines, indentation and parentage, and hands the rest of a line to
 * parseNodeLine, which splits it into a type and key=value pairs. The first error ends the parse
 * with a line number and message, and the partial tree is freed. Types, keys and values are not
 * judged here beyond their form.
 */
#include "LayoutParser.h"

#include <cctype>

namespace engine::ui {

namespace {

// isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes, hence
// the cast.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Splits "Type key=value key=\"quoted value\"" into the type and its pairs; false with a message.
bool parseNodeLine(const std::string& text, size_t start, LayoutEntry& entry, std::string& message) {
  size_t i = start;
  while (i < text.size() && isNameChar(text[i])) ++i;
  entry.type = text.substr(start, i - start);
  if (entry.type.empty()) {
    message = "expected a node type";
    return false;
  }
  while (i < text.size()) {
    // At the top of each round i stands just past the type or the last value, so a further
    // character there has to be a space.
    if (text[i] != ' ') {
      message = "expected a space before '" + text.substr(i, 1) + "'";
      return false;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    size_t keyStart = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    std::string key = text.substr(keyStart, i - keyStart);
    if (key.empty() || i >= text.size() || text[i] != '=') {
      message = "expected key=value at '" + text.substr(keyStart, 20) + "'";
      return false;
    }
    ++i;
    // An empty value, written key= or key="", is valid at this stage; whoever reads the key
    // decides whether to accept it.
    std::string value;
    if (i < text.size() && text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        char c = text[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // A backslash as the last character leaves closed false, so it is reported as an
          // unterminated quote.
          if (i >= text.size()) break;
          char e = text[i++];
          if (e == 'n')
            value += '\n';
          else if (e == '"' || e == '\\')
            value += e;
          else {
            message = std::string("unknown escape \\") + e + " in the value of '" + key + "'";
            return false;
          }
          continue;
        }
        value += c;
      }
      if (!closed) {
        message = "unterminated quote in the value of '" + key + "'";
        return false;
      }
      if (i < text.size() && text[i] != ' ') {
        message = "expected a space after the quoted value of '" + key + "'";
        return false;
      }
    } else {
      while (i < text.size() && text[i] != ' ') {
        if (text[i] == '"') {
          message = "stray quote in the value of '" + key + "'";
          return false;
        }
        value += text[i++];
      }
    }
    // Keys stay unique within an entry, so a later lookup can stop at its first match.
    for (const auto& existing : entry.keys) {
      if (existing.first == key) {
        message = "key '" + key + "' given twice";
        return false;
      }
    }
    entry.keys.emplace_back(key, value);
  }
  return true;
}

}  // namespace

std::unique_ptr<LayoutEntry> parseLayout(const std::string& text, LayoutError& error) {
  std::unique_ptr<LayoutEntry> root;
  // The open nodes from the root down to the last one read; index = depth.
  std::vector<LayoutEntry*> open;
  int lineNumber = 0;
  size_t pos = 0;
  // Captures lineNumber by reference, so the error carries the line being read at the time of the
  // call.
  auto fail = [&](const std::string& message) {
    error.line = lineNumber;
    error.message = message;
    return nullptr;
  };
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    while (!line.empty() && line.back() == ' ') line.pop_back();

    size_t indent = 0;
    while (indent < line.size() && line[indent] == ' ') ++indent;
    // Blank and comment lines are skipped before the indentation checks, so they may be indented
    // in any way. A # later in a line does not start a comment.
    if (indent == line.size()) continue;  // blank
    if (line[indent] == '#') continue;    // comment
    if (line[indent] == '\t') return fail("bad indentation: tab character");
    if (indent % 2 != 0)
      return fail("bad indentation: " + std::to_string(indent) + " spaces is not a multiple of 2");
    size_t depth = indent / 2;
    if (!root && depth != 0) return fail("bad indentation: the root must not be indented");
    if (root && depth == 0) return fail("two roots: a second node at indentation 0");
    // open has one element per level down to the last node, so a depth equal to its size means a
    // child of that node, and anything greater skips a level.
    if (depth > open.size()) return fail("bad indentation: more than two spaces deeper than the node above");
    if (depth > kMaxLayoutDepth)
      return fail("nested deeper than " + std::to_string(kMaxLayoutDepth) + " levels");

    auto entry = std::make_unique<LayoutEntry>();
    entry->line = lineNumber;
    std::string message;
    if (!parseNodeLine(line, indent, *entry, message)) return fail(message);
    // The raw pointer is taken before ownership moves into the tree. It stays valid because moving
    // a unique_ptr does not move the entry it owns.
    LayoutEntry* raw = entry.get();
    if (depth == 0) {
      root = std::move(entry);
    } else {
      open[depth - 1]->children.push_back(std::move(entry));
    }
    // Closes the nodes at this depth and below. After nodes at depths 0, 1 and 2, another at depth
    // 1 joins open[0], cuts the list to one element and becomes the second.
    open.resize(depth);
    open.push_back(raw);
  }
  if (!root) {
    lineNumber = 0;
    return fail("no node in the file");
  }
  return root;
}

}  // namespace engine::ui
