#include "JavaBridge.h"

#include <sys/stat.h>

#include "DesktopPlatformUi.h"
#include "JavaPaths.h"
#include "JniEntryPoints.h"
#include "PlatformFunc.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/DesktopJvm.h"
#include "engine/platform/JniHelper.h"

using engine::JniHelper;

namespace {

// DesktopBridge.nativeLog: Java's log lines join the game's log (module "java").
void JNICALL javaLog(JNIEnv* env, jclass, jint level, jstring message) {
  const std::string text = JniHelper::jstring2string(env, message);
  const engine::LogLevel levels[] = {engine::LogLevel::Debug, engine::LogLevel::Info, engine::LogLevel::Warn,
                                     engine::LogLevel::Error};
  const engine::LogLevel chosen = level >= 0 && level < 4 ? levels[level] : engine::LogLevel::Info;
  engine::logMessage(chosen, "java", "%s", text.c_str());
}

// DesktopBridge.nativeShowToast, nativeAskBeforeLeaving and nativeReport: what the desktop's Java
// side asks the game to show, handed to the engine thread.
void JNICALL javaShowToast(JNIEnv* env, jclass, jstring message) {
  const std::string text = JniHelper::jstring2string(env, message);
  postFromJava("nativeShowToast", [text] { DesktopPlatformUi::showToast(text); });
}

void JNICALL javaAskBeforeLeaving(JNIEnv*, jclass) {
  postFromJava("nativeAskBeforeLeaving", [] { DesktopPlatformUi::askBeforeLeaving(); });
}

// The report kinds of DesktopBridge.Report, by ordinal.
enum class DesktopReport { AddressNotOpened, PictureSaved };

void JNICALL javaReport(JNIEnv* env, jclass, jint kind, jstring detail) {
  const std::string text = JniHelper::jstring2string(env, detail);
  postFromJava("nativeReport", [kind, text] {
    if (kind == static_cast<jint>(DesktopReport::AddressNotOpened))
      DesktopPlatformUi::reportAddressNotOpened(text);
    else if (kind == static_cast<jint>(DesktopReport::PictureSaved))
      DesktopPlatformUi::reportPictureSaved(JavaPaths::fromJava(text));
  });
}

bool bindDesktopNatives(JNIEnv* env, jclass desktopBridge) {
  static const JNINativeMethod methods[] = {
      {const_cast<char*>("nativeLog"), const_cast<char*>("(ILjava/lang/String;)V"),
       reinterpret_cast<void*>(javaLog)},
      {const_cast<char*>("nativeShowToast"), const_cast<char*>("(Ljava/lang/String;)V"),
       reinterpret_cast<void*>(javaShowToast)},
      {const_cast<char*>("nativeAskBeforeLeaving"), const_cast<char*>("()V"),
       reinterpret_cast<void*>(javaAskBeforeLeaving)},
      {const_cast<char*>("nativeReport"), const_cast<char*>("(ILjava/lang/String;)V"),
       reinterpret_cast<void*>(javaReport)},
  };
  return env->RegisterNatives(desktopBridge, methods, 4) == JNI_OK;
}

}  // namespace

bool startJavaBridge(const std::string& jarPath, const std::string& writableDir,
                     const std::string& resourceRoot) {
  struct stat info {};
  if (::stat(jarPath.c_str(), &info) != 0) {
    JniHelper::reportNoJavaVM(("bridge classes missing: " + jarPath).c_str());
    return false;
  }
#if defined(__SANITIZE_ADDRESS__)
  // The leak checker cannot walk the JVM's threads: sanitizer builds of the program run without it.
  // (The bridge tests start their own JVM with leak-checker settings of their own.)
  if (!engine::DesktopJvm::isRunning()) {
    JniHelper::reportNoJavaVM("not started in a sanitizer build");
    return false;
  }
#endif
  if (!engine::DesktopJvm::start(jarPath)) return false;
  PlatformFunc::forwardGameEvents();
  JNIEnv* env = JniHelper::getEnv();
  if (!env || !registerBridgeNatives(env)) return false;

  jclass desktopBridge = env->FindClass("com/threeboards/game/desktop/DesktopBridge");
  jmethodID start = desktopBridge ? env->GetStaticMethodID(desktopBridge, "start",
                                                           "(Ljava/lang/String;Ljava/lang/String;)V")
                                  : nullptr;
  if (!start || !bindDesktopNatives(env, desktopBridge)) {
    JniHelper::clearException(env, "DesktopBridge");
    engine::logError("bridge", "the desktop start-up class is missing from %s", jarPath.c_str());
    if (desktopBridge) env->DeleteLocalRef(desktopBridge);
    return false;
  }
  engine::FileUtils* files = engine::FileUtils::getInstance();
  // Java resolves the events log and its settings against this directory: always absolute, and named
  // so that Java reaches it whatever bytes its name holds.
  JavaPaths::reset();
  const std::string writableDirectory = JavaPaths::shareDirectory(
      writableDir.empty() ? files->getWritablePath() : engine::FileUtils::absoluteDirectory(writableDir));
  const std::string resourceDirectory =
      JavaPaths::shareDirectory(resourceRoot.empty() ? files->getResourceRoot() : resourceRoot);
  jstring writable = JniHelper::newString(env, writableDirectory.c_str());
  jstring resources = JniHelper::newString(env, resourceDirectory.c_str());
  env->CallStaticVoidMethod(desktopBridge, start, writable, resources);
  const bool failed = JniHelper::clearException(env, "DesktopBridge.start");
  env->DeleteLocalRef(resources);
  env->DeleteLocalRef(writable);
  env->DeleteLocalRef(desktopBridge);
  // The Java start-up queued nativeInit; run it now so the first events already reach the log server.
  engine::Director::getInstance()->getScheduler()->runQueuedFunctions();
  return !failed;
}
