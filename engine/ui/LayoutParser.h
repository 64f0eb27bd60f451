// Reads the text of a layout file into a tree of node descriptions (type, keys in order, children),
// checking the line syntax and the indentation; values are checked later, when nodes are built.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::ui {

struct LayoutEntry {
  int line = 0;
  std::string type;
  std::vector<std::pair<std::string, std::string>> keys;  // in the order written
  std::vector<std::unique_ptr<LayoutEntry>> children;
};

struct LayoutError {
  int line = 0;
  std::string message;
};

// How deep nodes may nest below the root; deeper files are refused, since building and
// drawing walk the tree recursively.
constexpr size_t kMaxLayoutDepth = 100;

// The root entry, or null with `error` filled in.
std::unique_ptr<LayoutEntry> parseLayout(const std::string& text, LayoutError& error);

}  // namespace engine::ui
