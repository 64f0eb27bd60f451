/*
 * Hands folder, filter and list straight to PlatformFunc, which does the listing.
 */
#include "FileSearch.h"

#include "PlatformFunc.h"

void FileSearch::getAllFileInPath(std::string folder, const char* filter,
                                  std::vector<std::string>& names) {
  PlatformFunc::getAssetNameVector(folder.c_str(), filter, names);
}

std::string FileSearch::checkFolder(std::string path) { return path; }
