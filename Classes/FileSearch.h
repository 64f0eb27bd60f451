// Asset folder listing through the platform bridge.
#pragma once

#include <string>
#include <vector>

class FileSearch {
 public:
  // Fills `names` with the files of asset folder `folder` (through the platform bridge).
  static void getAllFileInPath(std::string folder, const char* filter,
                               std::vector<std::string>& names);
  // The path unchanged.
  static std::string checkFolder(std::string path);
};
