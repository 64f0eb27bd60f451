// Start-up glue of the Android library: the activity's GL surface drives the engine through these
// native methods, and the first surface hands control to GameApp.
#include <jni.h>

#include <chrono>
#include <memory>

#include "GameApp.h"
#include "engine/core/Director.h"
#include "engine/platform/JniHelper.h"

namespace {

std::unique_ptr<GameApp> s_app;
std::chrono::steady_clock::time_point s_lastFrame;

}  // namespace

// The VM loads the library on the activity's thread, whose class loader sees the game's classes.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  engine::JniHelper::setJavaVM(vm);
  JNIEnv* env = engine::JniHelper::getEnv();
  if (jclass bridge = env ? env->FindClass("com/threeboards/game/JniAndroidFunc") : nullptr) {
    engine::JniHelper::setClassLoaderFrom(env, bridge);
    env->DeleteLocalRef(bridge);
  }
  return JNI_VERSION_1_6;
}

extern "C" {

// First surface: build the application and launch it; later surfaces (after a context loss) only
// resume drawing.
JNIEXPORT void JNICALL Java_com_threeboards_game_GameActivity_nativeSurfaceCreated(JNIEnv*, jclass, jint,
                                                                                   jint) {
  s_lastFrame = std::chrono::steady_clock::now();
  if (s_app) return;
  s_app = std::make_unique<GameApp>();
  s_app->initSurfaceAttributes();
  s_app->applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL Java_com_threeboards_game_GameActivity_nativeDrawFrame(JNIEnv*, jclass) {
  const auto now = std::chrono::steady_clock::now();
  const double elapsed = std::chrono::duration<double>(now - s_lastFrame).count();
  s_lastFrame = now;
  engine::Director::getInstance()->mainLoop(elapsed);
}

JNIEXPORT void JNICALL Java_com_threeboards_game_GameActivity_nativePause(JNIEnv*, jclass) {
  if (s_app) s_app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_com_threeboards_game_GameActivity_nativeResume(JNIEnv*, jclass) {
  s_lastFrame = std::chrono::steady_clock::now();
  if (s_app) s_app->applicationWillEnterForeground();
}

}  // extern "C"
