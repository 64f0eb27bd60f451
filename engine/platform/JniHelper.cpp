#include "engine/platform/JniHelper.h"

#include <pthread.h>

#include <atomic>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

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

// UTF-8 to UTF-16, through the engine's decoder (malformed input becomes U+FFFD). JNI's own "UTF"
// calls take modified UTF-8, which would garble characters beyond the first plane, such as emoji.
std::u16string utf8ToUtf16(const char* text) {
  const std::string_view bytes(text);
  std::u16string out;
  for (size_t pos = 0; pos < bytes.size();) {
    char32_t c = utf8::next(bytes, pos);
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const jchar* text, jsize length) {
  std::string out;
  for (jsize i = 0; i < length; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    utf8::append(out, c);  // a lone surrogate is written as U+FFFD
  }
  return out;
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
  const jsize length = env->GetStringLength(text);
  const jchar* chars = env->GetStringChars(text, nullptr);
  if (!chars) {
    clearException(env, "string conversion");
    return "";
  }
  std::string result = utf16ToUtf8(chars, length);
  env->ReleaseStringChars(text, chars);
  return result;
}

jstring JniHelper::newString(JNIEnv* env, const char* text) {
  const std::u16string wide = utf8ToUtf16(text ? text : "");
  jstring result =
      env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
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
