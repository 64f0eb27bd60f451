/*
 * Carries calls that arrive on Java threads over to the engine thread. Each entry point copies
 * what it needs out of its Java arguments and queues a closure through postFromJava, so the log
 * client is touched only inside queued work. registerBridgeNatives ties these functions to their
 * Java classes and has to run once those classes can be found.
 */
#include "JniEntryPoints.h"

#include <string>

#include "GameTool.h"
#include "StatisticsLog.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/JniHelper.h"

using engine::JniHelper;

// `call` is read only before this returns, so it need not outlive the call; `work` is moved into
// the queue.
void postFromJava(const char* call, std::function<void()> work) {
  // Held calls over the bound are logged once by the director.
  if (engine::Director::postToEngineThread(std::move(work)) == engine::Director::Posted::DroppedStopped)
    engine::logInfo("bridge", "%s arrived with the engine stopped; dropped", call);
}

namespace {

bool registerMethods(JNIEnv* env, const char* className, const JNINativeMethod* methods, jint count) {
  jclass found = env->FindClass(className);
  if (!found) {
    // A failed FindClass leaves a Java exception pending, and it must be cleared before further
    // JNI calls are made.
    JniHelper::clearException(env, className);
    return false;
  }
  const bool ok = env->RegisterNatives(found, methods, count) == JNI_OK;
  if (!ok) JniHelper::clearException(env, className);
  env->DeleteLocalRef(found);
  return ok;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_threeboards_game_JniAndroidFunc_gameEnd(JNIEnv*, jclass,
                                                                        jboolean keepRunning) {
  // Only a false flag ends the game; with true nothing is queued.
  if (keepRunning) return;
  postFromJava("gameEnd", scheduleGameEnd);
}

JNIEXPORT void JNICALL Java_com_threeboards_game_StatisticsLog_nativeInit(JNIEnv* env, jclass,
                                                                          jstring serverUrl,
                                                                          jstring extraParams, jstring key) {
  // The jstring references are valid only during this native call and on this thread, so the text
  // is copied before the closure is queued.
  std::string url = JniHelper::jstring2string(env, serverUrl);
  std::string params = JniHelper::jstring2string(env, extraParams);
  std::string secret = JniHelper::jstring2string(env, key);
  postFromJava("nativeInit", [url, params, secret] {
    // The purge and the new client share one closure, so no other queued work can run between
    // them.
    StatisticsLog::purge();
    (new StatisticsLog())->init(url, params, secret);
  });
}

JNIEXPORT void JNICALL Java_com_threeboards_game_StatisticsLog_nativeSendLog(JNIEnv* env, jclass,
                                                                             jstring name, jstring data,
                                                                             jstring extra) {
  std::string nameText = JniHelper::jstring2string(env, name);
  std::string dataText = JniHelper::jstring2string(env, data);
  std::string extraText = JniHelper::jstring2string(env, extra);
  postFromJava("nativeSendLog", [nameText, dataText, extraText] {
    // The client is looked up when the closure runs, not when Java calls. An event queued after
    // nativeInit therefore finds the client made there, and one that finds no client is dropped
    // without a log line.
    if (StatisticsLog* log = StatisticsLog::getInstance()) {
      log->sendLogData(nameText.c_str(), dataText.c_str(), extraText.c_str());
    }
  });
}

}  // extern "C"

bool registerBridgeNatives(JNIEnv* env) {
  // Each signature must match the Java declaration exactly, or RegisterNatives fails; "(Z)V" takes
  // a boolean and returns nothing.
  static const JNINativeMethod bridgeMethods[] = {
      {const_cast<char*>("gameEnd"), const_cast<char*>("(Z)V"),
       reinterpret_cast<void*>(Java_com_threeboards_game_JniAndroidFunc_gameEnd)},
  };
  static const JNINativeMethod logMethods[] = {
      {const_cast<char*>("nativeInit"),
       const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(Java_com_threeboards_game_StatisticsLog_nativeInit)},
      {const_cast<char*>("nativeSendLog"),
       const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(Java_com_threeboards_game_StatisticsLog_nativeSendLog)},
  };
  // The counts must equal the lengths of the arrays above. When the first class fails, the second
  // is not tried.
  const bool ok = registerMethods(env, "com/threeboards/game/JniAndroidFunc", bridgeMethods, 1) &&
                  registerMethods(env, "com/threeboards/game/StatisticsLog", logMethods, 2);
  if (!ok) engine::logError("bridge", "could not bind the native methods of the Java bridge");
  return ok;
}
