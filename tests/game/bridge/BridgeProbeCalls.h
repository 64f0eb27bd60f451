// Calls into the probe class (java/.../BridgeProbe.java), which calls the game's native methods from
// a Java thread of its own, as the application does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/JniHelper.h"

// Calls a static void method of the probe class with `call` passing the arguments.
template <class Call>
void callProbe(const char* method, const char* signature, Call call) {
  JNIEnv* env = engine::JniHelper::getEnv();
  jclass probe = env->FindClass("com/threeboards/game/probe/BridgeProbe");
  ASSERT_NE(probe, nullptr);
  jmethodID id = env->GetStaticMethodID(probe, method, signature);
  ASSERT_NE(id, nullptr);
  call(env, probe, id);
  EXPECT_FALSE(engine::JniHelper::clearException(env, method));
  env->DeleteLocalRef(probe);
}

// From one Java thread: sends `sentBefore` records named "Early", configures the log client for `url`
// (key "probe-key"), then sends `count` records named "Probe".
inline void initAndSendFromJavaThread(const std::string& url, int count, int sentBefore = 0) {
  callProbe("initAndSendFromJavaThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;II)V",
            [&](JNIEnv* env, jclass probe, jmethodID id) {
              jstring address = env->NewStringUTF(url.c_str());
              jstring key = env->NewStringUTF("probe-key");
              jstring name = env->NewStringUTF("Probe");
              env->CallStaticVoidMethod(probe, id, address, key, name, jint{count}, jint{sentBefore});
              env->DeleteLocalRef(address);
              env->DeleteLocalRef(key);
              env->DeleteLocalRef(name);
            });
}
