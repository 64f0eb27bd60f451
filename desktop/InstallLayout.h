// Where the desktop program finds its content and the Java side of its bridge: always from the
// program's own place, so a build tree, the installed package and an unpacked archive all work.
#pragma once

#include <string>

namespace InstallLayout {

// The content root: "res-root" beside the program or one folder up (the build tree), else
// "../share/games/threeboards" (the package and the portable archive). "" with one error line
// naming every place tried when none holds it.
std::string contentRoot();

// The bridge's Java classes, in the build tree or shipped with the content; "" when absent.
std::string bridgeJar();

}  // namespace InstallLayout
