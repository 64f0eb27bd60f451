// The native methods the Java side calls: JniAndroidFunc.gameEnd and StatisticsLog.nativeInit and
// nativeSendLog. Each runs on a Java thread and only hands its work to the engine thread, in order.
#pragma once

#include <jni.h>

#include <functional>

#include "GameEnding.h"

// Binds the native methods to the loaded Java classes (the desktop VM does not look up exported
// names in the program). False, with the reason logged, when a class or method is missing.
bool registerBridgeNatives(JNIEnv* env);

// Hands `work` from a Java thread to the engine thread; before the engine starts it waits for it (bounded),
// once it has shut down it is dropped with a log line naming `call` (the director is never made or
// reached from a Java thread).
void postFromJava(const char* call, std::function<void()> work);

extern "C" {
JNIEXPORT void JNICALL Java_com_threeboards_game_JniAndroidFunc_gameEnd(JNIEnv* env, jclass,
                                                                        jboolean keepRunning);
JNIEXPORT void JNICALL Java_com_threeboards_game_StatisticsLog_nativeInit(JNIEnv* env, jclass,
                                                                          jstring serverUrl,
                                                                          jstring extraParams, jstring key);
JNIEXPORT void JNICALL Java_com_threeboards_game_StatisticsLog_nativeSendLog(JNIEnv* env, jclass,
                                                                             jstring name, jstring data,
                                                                             jstring extra);
}
