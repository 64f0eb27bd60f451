// Starts a Java VM inside the desktop program (the JNI invocation interface of the installed JDK),
// so the bridge runs real Java code the way the Android application does.
#pragma once

#include <string>
#include <vector>

namespace engine {

class DesktopJvm {
 public:
  // Loads libjvm ($JAVA_HOME/lib/server/libjvm.so, else the JDK the build found) and creates the VM
  // with `classPath` and extra "-D..." style options, then hands it to JniHelper. One VM per process:
  // later calls return whether the first one succeeded. False (one log line) when there is no JVM.
  // Call from the engine thread, which stays attached to the VM.
  static bool start(const std::string& classPath, const std::vector<std::string>& options = {});
  static bool isRunning();
  // The libjvm.so that start() would load ("" when none is found).
  static std::string findLibJvm();
};

}  // namespace engine
