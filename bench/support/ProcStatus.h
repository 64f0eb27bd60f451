// Lines of /proc/self/status the benchmarks print memory from.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace benchkit {

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM"); 0 when it cannot be read.
inline long statusKb(const char* field) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  long kb = 0;
  const size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') kb = std::atol(line + length + 1);
  }
  std::fclose(status);
  return kb;
}

}  // namespace benchkit
