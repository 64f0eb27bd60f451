// The self-player asked for by the desktop's command line.
#include "AutoPlayFlags.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The flag's whole number (the parser has checked it), or `fallback` when it was not given.
long flagNumber(const engine::DesktopOptions& options, const char* name, long fallback) {
  const auto found = options.gameFlags.find(name);
  if (found == options.gameFlags.end()) return fallback;
  char* end = nullptr;
  const long value = std::strtol(found->second.c_str(), &end, 10);
  return end != found->second.c_str() && *end == '\0' ? value : fallback;
}

}  // namespace

std::unique_ptr<AutoPlayer> autoPlayerFromFlags(const engine::DesktopOptions& options) {
  if (!options.hasGameFlag("autoplay")) return nullptr;
  AutoPlayOptions chosen;
  chosen.games = static_cast<int>(std::max(1L, flagNumber(options, "games", 1)));
  chosen.seed = static_cast<unsigned>(flagNumber(options, "seed", 1));
  chosen.aimErrorPoints = static_cast<float>(std::max(0L, flagNumber(options, "aim-error", 20)));
  return std::make_unique<AutoPlayer>(chosen);
}
