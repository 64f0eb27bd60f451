// A fresh, empty folder for the running test case under the program's writable directory
// ($THREEBOARDS_DATA_DIR): ctest runs cases as parallel processes, which must never share files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path freshCaseDirectory(const std::string& prefix = "") {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix + info->test_suite_name() + "-" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';  // parameterised cases have slashes in their names
  }
  const char* base = std::getenv("THREEBOARDS_DATA_DIR");
  std::filesystem::path dir =
      std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
