// Label fonts for tests that draw system-font text: the family table "fonts/fonts.txt" and
// Liberation Sans (Debian's fonts-liberation) as "fonts/Sans.ttf", the way the content ships them.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "CaseDirectory.h"
#include "engine/core/FileUtils.h"

constexpr char kLabelFontTable[] = "arial = Sans.ttf\n* = Sans.ttf\n";

// Writes the table and the font below `root` (ending with '/').
inline void writeLabelFonts(const std::string& root, const std::string& table = kLabelFontTable) {
  std::filesystem::create_directories(root + "fonts");
  std::filesystem::copy_file("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                             root + "fonts/Sans.ttf", std::filesystem::copy_options::overwrite_existing);
  std::ofstream(root + "fonts/fonts.txt") << table;
}

// Ships the fonts in a folder of the running case and adds it to the search paths.
inline void useLabelFonts() {
  const std::string root = freshCaseDirectory("fonts-").string() + "/";
  writeLabelFonts(root);
  engine::FileUtils::getInstance()->addSearchPath(root);
}
