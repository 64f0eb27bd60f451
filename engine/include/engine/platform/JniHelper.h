// The process's Java VM and the JNI look-ups the game's bridge needs: static methods by class,
// name and signature, the environment of the calling thread, and string conversion.
#pragma once

#include <jni.h>

#include <string>

namespace engine {

// A static method found by JniHelper::getStaticMethodInfo. `classID` is a local reference of the
// calling thread: delete it with env->DeleteLocalRef when done.
struct JniMethodInfo {
  JNIEnv* env = nullptr;
  jclass classID = nullptr;
  jmethodID methodID = nullptr;
};

class JniHelper {
 public:
  // Records the VM (Android: from JNI_OnLoad; desktop: DesktopJvm). Not owned. Any thread.
  static void setJavaVM(JavaVM* vm);
  static JavaVM* getJavaVM();
  // Keeps a global reference to the class loader of `appClass`, used when FindClass cannot see the
  // application's classes (threads attached from native code on Android).
  static void setClassLoaderFrom(JNIEnv* env, jclass appClass);

  // The environment of the calling thread, attaching the thread to the VM when needed (detached again
  // when the thread ends). Null without a VM; the first such call logs that bridge calls are skipped.
  static JNIEnv* getEnv();
  // Logs, once per process, why there is no VM; later misses stay silent.
  static void reportNoJavaVM(const char* why);

  // Finds a static method of `className` ("com/example/Name"). False (logged, any Java exception
  // cleared) when there is no VM, class or method.
  static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                  const char* signature);

  // Java string to standard UTF-8 text ("" for null), every character kept. Does not delete the reference.
  static std::string jstring2string(JNIEnv* env, jstring text);
  // A new local Java string from UTF-8 text (null taken as "", malformed bytes as U+FFFD); delete it
  // with DeleteLocalRef.
  static jstring newString(JNIEnv* env, const char* text);
  // Logs and clears a pending Java exception; true when there was one.
  static bool clearException(JNIEnv* env, const char* context);
};

}  // namespace engine
