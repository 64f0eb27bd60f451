#include "engine/platform/JniHelper.h"

#include <pthread.h>

#include <atomic>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::atomic<JavaVM*> s_vm{nullptr};
jobject s_classLoader = nullptr;  // global reference
jmethodID s_loadClass = nullptr;
std::atomic<bool> s_noVmReported{false};
pthread_key_t s_detachKey;
std::once_flag s_detachKeyOnce;

// Threads that getEnv attached leave the VM when they end.
void detachAtThreadEnd(void*) {
  if (JavaVM* vm = s_vm.load()) vm->DetachCurrentThread();
}

jclass findWithClassLoader(JNIEnv* env, const char* className) {
  if (!s_classLoader || !s_loadClass) return nullptr;
  std::string dotted(className);
  for (char& c : dotted) {
    if (c == '/') c = '.';
  }
  jstring name = env->NewStringUTF(dotted.c_str());
  auto found = static_cast<jclass>(env->CallObjectMethod(s_classLoader, s_loadClass, name));
  env->DeleteLocalRef(name);
  if (JniHelper::clearException(env, className)) return nullptr;
  return found;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { s_vm.store(vm); }

JavaVM* JniHelper::getJavaVM() { return s_vm.load(); }

void JniHelper::setClassLoaderFrom(JNIEnv* env, jclass appClass) {
  jclass classClass = env->FindClass("java/lang/Class");
  jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = env->CallObjectMethod(appClass, getClassLoader);
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  s_loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  if (s_classLoader) env->DeleteGlobalRef(s_classLoader);
  s_classLoader = loader ? env->NewGlobalRef(loader) : nullptr;
  clearException(env, "class loader");
  env->DeleteLocalRef(loader);
  env->DeleteLocalRef(loaderClass);
  env->DeleteLocalRef(classClass);
}

void JniHelper::reportNoJavaVM(const char* why) {
  if (!s_noVmReported.exchange(true)) logWarn("jni", "no Java VM (%s): bridge calls are skipped", why);
}

JNIEnv* JniHelper::getEnv() {
  JavaVM* vm = s_vm.load();
  if (!vm) {
    reportNoJavaVM("none was started");
    return nullptr;
  }
  JNIEnv* env = nullptr;
  jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (status == JNI_OK) return env;
  if (status != JNI_EDETACHED) {
    logError("jni", "GetEnv failed (%d)", static_cast<int>(status));
    return nullptr;
  }
#ifdef __ANDROID__
  if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
#else
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
#endif
    logError("jni", "could not attach the thread to the Java VM");
    return nullptr;
  }
  std::call_once(s_detachKeyOnce, [] { pthread_key_create(&s_detachKey, detachAtThreadEnd); });
  pthread_setspecific(s_detachKey, env);
  return env;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
  JNIEnv* env = getEnv();
  if (!env) return false;
  jclass found = env->FindClass(className);
  if (!found) {
    env->ExceptionClear();
    found = findWithClassLoader(env, className);
  }
  if (!found) {
    logError("jni", "class %s not found", className);
    return false;
  }
  jmethodID method = env->GetStaticMethodID(found, methodName, signature);
  if (!method) {
    env->ExceptionClear();
    logError("jni", "static method %s.%s%s not found", className, methodName, signature);
    env->DeleteLocalRef(found);
    return false;
  }
  info.env = env;
  info.classID = found;
  info.methodID = method;
  return true;
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
  if (!env || !text) return "";
  const jsize length = env->GetStringUTFLength(text);
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (!chars) {
    clearException(env, "string conversion");
    return "";
  }
  std::string result(chars, static_cast<std::size_t>(length));
  env->ReleaseStringUTFChars(text, chars);
  return result;
}

jstring JniHelper::newString(JNIEnv* env, const char* text) {
  jstring result = env->NewStringUTF(text ? text : "");
  clearException(env, "string conversion");
  return result;
}

bool JniHelper::clearException(JNIEnv* env, const char* context) {
  if (!env || !env->ExceptionCheck()) return false;
  jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string description = "unknown";
  jclass throwableClass = env->FindClass("java/lang/Throwable");
  jmethodID toString =
      throwableClass ? env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;") : nullptr;
  if (toString) {
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    if (!env->ExceptionCheck()) description = jstring2string(env, text);
    env->ExceptionClear();
    env->DeleteLocalRef(text);
  }
  env->ExceptionClear();
  if (throwableClass) env->DeleteLocalRef(throwableClass);
  env->DeleteLocalRef(thrown);
  logError("jni", "Java exception in %s: %s", context, description.c_str());
  return true;
}

}  // namespace engine
