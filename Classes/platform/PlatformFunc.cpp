/*
 * Passes the game's platform requests to static methods of one Java class over JNI. Some calls
 * check for a JVM first and go to NativePlatform without one; others rely on the method lookup
 * failing, and the toast and the exit question then fall back to DesktopPlatformUi. Calls without
 * a result share callVoid, which clears exceptions and releases references; the two that read a
 * result back do this themselves.
 */
#include "PlatformFunc.h"

#include <jni.h>

#include "DesktopPlatformUi.h"
#include "JavaPaths.h"
#include "NativePlatform.h"
#include "engine/platform/JniHelper.h"

using engine::JniHelper;
using engine::JniMethodInfo;

namespace {

constexpr char kBridgeClass[] = "com/threeboards/game/JniAndroidFunc";

// Java strings made for one call, released when the call is over.
class JavaStrings {
 public:
  explicit JavaStrings(JNIEnv* env) : env_(env) {}
  // Local references made on an attached native thread last until it detaches, so without this
  // they would pile up over the run.
  ~JavaStrings() {
    for (jstring s : made_) env_->DeleteLocalRef(s);
  }
  // A copy would release the same references a second time.
  JavaStrings(const JavaStrings&) = delete;
  JavaStrings& operator=(const JavaStrings&) = delete;
  jstring operator()(const char* text) {
    made_.push_back(JniHelper::newString(env_, text));
    return made_.back();
  }

 private:
  JNIEnv* env_;
  std::vector<jstring> made_;
};

// Without a JVM the desktop's platform services run natively (NativePlatform).
bool javaRunning() { return JniHelper::getJavaVM() != nullptr; }

// Calls a static void method of the bridge class; `call` passes the arguments. False when there is
// no Java side to call (no JVM, or the method is missing).
template <class Call>
bool callVoid(const char* method, const char* signature, Call call) {
  JniMethodInfo info;
  if (!JniHelper::getStaticMethodInfo(info, kBridgeClass, method, signature)) return false;
  {
    // The block releases the strings before the exception check below. That order is allowed,
    // since DeleteLocalRef may be called while an exception is pending.
    JavaStrings strings(info.env);
    call(info, strings);
  }
  // An exception left pending would upset the next JNI call. A method that threw still counts as
  // reached, so callers show no fallback for it.
  JniHelper::clearException(info.env, method);
  info.env->DeleteLocalRef(info.classID);
  return true;
}

}  // namespace

void PlatformFunc::sendStatistics(const char* name, const char* payload) {
  // A null pointer becomes "" here because std::string cannot be built from null.
  if (!javaRunning()) return NativePlatform::recordEvent(name ? name : "", payload ? payload : "");
  callVoid("sendStatistics", "(Ljava/lang/String;Ljava/lang/String;)V",
           [&](JniMethodInfo& info, JavaStrings& s) {
             info.env->CallStaticVoidMethod(info.classID, info.methodID, s(name), s(payload));
           });
}

void PlatformFunc::openUrl(const char* url) {
  if (!javaRunning()) return NativePlatform::openAddress(url ? url : "");
  const bool reached = callVoid("openUrl", "(Ljava/lang/String;)V", [&](JniMethodInfo& info, JavaStrings& s) {
    info.env->CallStaticVoidMethod(info.classID, info.methodID, s(url));
  });
  // Reached only with a JVM running but the method missing; the case without a JVM has returned
  // above.
  if (!reached) DesktopPlatformUi::reportAddressNotOpened(url);
}

std::string PlatformFunc::getAppVal(const char* key) {
  if (!javaRunning()) return NativePlatform::appValue(key ? key : "");
  JniMethodInfo info;
  if (!JniHelper::getStaticMethodInfo(info, kBridgeClass, "getAndroidVal",
                                      "(Ljava/lang/String;)Ljava/lang/String;")) {
    return "";
  }
  std::string value;
  {
    JavaStrings s(info.env);
    auto result = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID, s(key)));
    // After an exception the result is not read and `value` stays "".
    if (!JniHelper::clearException(info.env, "getAndroidVal"))
      value = JniHelper::jstring2string(info.env, result);
    if (result) info.env->DeleteLocalRef(result);
  }
  info.env->DeleteLocalRef(info.classID);
  return value;
}

void PlatformFunc::shareToWX(int kind, const char* text, const char* picturePath) {
  if (!javaRunning()) return NativePlatform::sharePicture(text ? text : "", picturePath ? picturePath : "");
  const bool reached = callVoid(
      "shareToWX", "(IILjava/lang/String;Ljava/lang/String;)V", [&](JniMethodInfo& info, JavaStrings& s) {
        // Variadic arguments are not checked against the signature, so both numbers are made
        // exactly jint to match "II"; the first is always 1 and the second is `kind`. The path is
        // rewritten by toJava so that Java can open a picture under a shared directory.
        info.env->CallStaticVoidMethod(info.classID, info.methodID, jint{1}, jint{kind}, s(text),
                                       s(JavaPaths::toJava(picturePath ? picturePath : "").c_str()));
      });
  // With nothing to share to, the picture stays where it was written.
  if (!reached) DesktopPlatformUi::reportPictureSaved(picturePath);
}

void PlatformFunc::exitGame() {
  // Needs no check for a JVM: callVoid returns false without one, and the game then asks the
  // question itself.
  const bool reached =
      callVoid("exitGame", "(Ljava/lang/String;)V", [&](JniMethodInfo& info, JavaStrings& s) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, s(""));
      });
  if (!reached) DesktopPlatformUi::askBeforeLeaving();
}

void PlatformFunc::gameEnded() {
  // The result is ignored, as there is nothing to do in place of this call when Java cannot take
  // it.
  callVoid("gameEnded", "()V", [&](JniMethodInfo& info, JavaStrings&) {
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
  });
}

void PlatformFunc::sendEvent(const char* text) {
  callVoid("sendEvent", "(Ljava/lang/String;)V", [&](JniMethodInfo& info, JavaStrings& s) {
    info.env->CallStaticVoidMethod(info.classID, info.methodID, s(text));
  });
}

void PlatformFunc::showToast(const char* message) {
  const bool reached =
      callVoid("showToast", "(Ljava/lang/String;)V", [&](JniMethodInfo& info, JavaStrings& s) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, s(message));
      });
  // Covers both a missing JVM and a missing method.
  if (!reached) DesktopPlatformUi::showToast(message);
}

void PlatformFunc::getAssetNameVector(const char* folder, const char* filter,
                                      std::vector<std::string>& names) {
  JniMethodInfo info;
  if (!JniHelper::getStaticMethodInfo(info, kBridgeClass, "getAllFileName",
                                      "(Ljava/lang/String;Ljava/lang/String;)[Ljava/lang/String;")) {
    return;
  }
  JNIEnv* env = info.env;
  {
    JavaStrings s(env);
    auto array = static_cast<jobjectArray>(
        env->CallStaticObjectMethod(info.classID, info.methodID, s(folder), s(filter)));
    // clearException stands first so that it runs even when `array` is null. After an exception
    // `names` is left as it was.
    if (!JniHelper::clearException(env, "getAllFileName") && array) {
      const jsize count = env->GetArrayLength(array);
      for (jsize i = 0; i < count; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        names.push_back(JniHelper::jstring2string(env, element));
        // Released inside the loop, so a folder with many files does not fill the table of local
        // references.
        if (element) env->DeleteLocalRef(element);
      }
    }
    if (array) env->DeleteLocalRef(array);
  }
  env->DeleteLocalRef(info.classID);
}

// Every language's pictures ship with the application.
void PlatformFunc::fetchLanguagePictures(const Languages::Language&, std::function<void()> done) { done(); }
