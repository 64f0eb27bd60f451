// Where the desktop program finds its content and the Java side of its bridge.
#include "InstallLayout.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DesktopRunner.h"

namespace InstallLayout {

namespace {

// Taken from the program's own folder and shared by both lookups below, so the content and the jar
// are sought in the same place.
constexpr char kShareDir[] = "../share/games/threeboards";

// The separator is left out while the text is empty: "a" and "b" give "a, b", and no paths give
// "".
std::string joined(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) text += (text.empty() ? "" : ", ") + path;
  return text;
}

}  // namespace

std::string contentRoot() {
  std::vector<std::string> tried;
  std::string root = engine::findBesideProgram({"res-root", "../res-root", kShareDir}, true, &tried);
  // A failed search is only logged here, so the caller must test for "", as main does before it
  // exits with 1.
  if (root.empty())
    engine::logError("platform", "the game's content is missing: looked in %s (give --res DIR)",
                     joined(tried).c_str());
  return root;
}

std::string bridgeJar() {
  return engine::findBesideProgram(
      {"../threeboards-bridge.jar", std::string(kShareDir) + "/threeboards-bridge.jar"}, false);
}

}  // namespace InstallLayout
