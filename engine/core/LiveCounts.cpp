/*
 * Keeps a running total for each kind of object, which add raises or lowers, and reports it
 * through count. A source installed with setSource takes over for its kind, and the stored total
 * is then left out. summary puts these counts and the resident memory on one line.
 */
#include "engine/core/LiveCounts.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace engine {
namespace live {
namespace {

// Sizes both arrays, which are indexed by the enumerator's value, so a new kind needs a larger
// number here.
constexpr int kKinds = 4;
std::atomic<long> gCounts[kKinds];
std::function<long()> gSources[kKinds];

int indexOf(Kind kind) { return static_cast<int>(kind); }

}  // namespace

void add(Kind kind, long delta) { gCounts[indexOf(kind)].fetch_add(delta, std::memory_order_relaxed); }

long count(Kind kind) {
  const int i = indexOf(kind);
  return gSources[i] ? gSources[i]() : gCounts[i].load(std::memory_order_relaxed);
}

void setSource(Kind kind, std::function<long()> source) { gSources[indexOf(kind)] = std::move(source); }

long residentKiB() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  long pages = 0, resident = 0;
  // The second field is resident pages: 2560 pages of 4096 bytes give 10240 KiB.
  const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
  std::fclose(statm);
  return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

std::string summary() {
  char line[160];
  std::snprintf(line, sizeof line, "nodes %ld textures %ld bodies %ld sounds %ld rss-kib %ld",
                count(Kind::Nodes), count(Kind::Textures), count(Kind::Bodies), count(Kind::Sounds),
                residentKiB());
  return line;
}

}  // namespace live
}  // namespace engine
