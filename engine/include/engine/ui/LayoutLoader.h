// Builds a node tree from a layout file (res/*.csb, described in docs/formats.md).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace engine::ui {

class LayoutLoader {
 public:
  // The root of the layout in `file` (through the search paths), autoreleased. A missing or broken
  // file gives an empty Node and one "ui" log line naming the file, the line and the fault.
  // Frames named by the layout must be in the sprite-frame cache before the call. Engine thread only.
  static engine::Node* createNode(const std::string& file);
  // The same from text already in memory; `nameForLog` stands for the file in log lines.
  static engine::Node* createNodeFromString(const std::string& text, const std::string& nameForLog);
  // The picture files (not sheet frames) a layout file names, in order, each once; empty when the file is
  // missing or does not parse (createNode logs that). For preloading.
  static std::vector<std::string> filePicturesIn(const std::string& file);
  // Depth-first search of root's descendants (children in order, each before its own children)
  // for the first node named `name`; root itself is not compared. Null when absent; not retained.
  static engine::Node* findNodeByName(engine::Node* root, const std::string& name);

  // Gives each named Text a layout builds its shown string: called with the layout's file, the
  // node's name and the layout's text. Empty: the layout's text stands. Engine thread only.
  using TextFilter =
      std::function<std::string(const std::string& file, const std::string& node, const std::string& text)>;
  static void setTextFilter(TextFilter filter);
};

}  // namespace engine::ui
