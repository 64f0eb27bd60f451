/*
 * Starts a Java VM inside the desktop process and hands it to JniHelper for the rest of the
 * engine. The VM library is looked up and loaded at run time, so the program can start without
 * Java installed. The first start() does the work under a once-flag and its outcome is kept, so
 * later calls return that same answer, a failure included. Each failed step is reported to
 * JniHelper with its reason.
 */
#include "engine/platform/DesktopJvm.h"

#include <dlfcn.h>
#include <jni.h>
#include <sys/stat.h>

#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/JniHelper.h"

namespace engine {
namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);

std::once_flag s_startOnce;
bool s_running = false;

bool fileExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool createVm(const std::string& classPath, const std::vector<std::string>& extra) {
  const std::string library = DesktopJvm::findLibJvm();
  if (library.empty()) {
    JniHelper::reportNoJavaVM("libjvm.so not found; set JAVA_HOME");
    return false;
  }
  // Kept loaded for the life of the process: the VM cannot be unloaded.
  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    JniHelper::reportNoJavaVM(::dlerror());
    return false;
  }
  auto create = reinterpret_cast<CreateJavaVM>(::dlsym(handle, "JNI_CreateJavaVM"));
  if (!create) {
    JniHelper::reportNoJavaVM("JNI_CreateJavaVM missing from libjvm");
    return false;
  }
  // -Xrs leaves SIGINT and SIGTERM to the game; a small serial heap fits a bridge of a few classes.
  std::vector<std::string> texts = {"-Djava.class.path=" + classPath, "-Xrs", "-Xmx64m", "-XX:+UseSerialGC"};
  // The caller's options come last, so a -Xmx given there overrides the 64 MB above.
  texts.insert(texts.end(), extra.begin(), extra.end());
  std::vector<JavaVMOption> options(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The options point into the strings of `texts`, so `texts` must not change or go away between
    // this loop and the create call.
    options[i].optionString = const_cast<char*>(texts[i].c_str());
    options[i].extraInfo = nullptr;
  }
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  // An option the VM does not know makes creation fail instead of being skipped.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint status = create(&vm, reinterpret_cast<void**>(&env), &args);
  if (status != JNI_OK) {
    JniHelper::reportNoJavaVM(("JNI_CreateJavaVM failed with " + std::to_string(status)).c_str());
    return false;
  }
  JniHelper::setJavaVM(vm);
  logInfo("jni", "Java VM started from %s", library.c_str());
  return true;
}

}  // namespace

std::string DesktopJvm::findLibJvm() {
  // Searched in order, and the first regular file wins; a JAVA_HOME without the library falls
  // through to the next candidate.
  std::vector<std::string> candidates;
  if (const char* home = std::getenv("JAVA_HOME"); home && *home) {
    candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
  }
#ifdef THREEBOARDS_BUILD_LIBJVM
  candidates.push_back(THREEBOARDS_BUILD_LIBJVM);
#endif
  candidates.push_back("/usr/lib/jvm/default-java/lib/server/libjvm.so");
  for (const std::string& path : candidates) {
    if (fileExists(path)) return path;
  }
  return "";
}

bool DesktopJvm::start(const std::string& classPath, const std::vector<std::string>& options) {
  // Threads calling at the same time wait for the first to finish. Arguments of later calls are
  // ignored.
  std::call_once(s_startOnce, [&] { s_running = createVm(classPath, options); });
  return s_running;
}

bool DesktopJvm::isRunning() { return s_running; }

}  // namespace engine
