// Start-up of the phone library: SDL's activity loads it and calls SDL_main on its own thread, with
// the app's internal files directory as the one argument; GameApp then runs until the game ends.
#include <jni.h>

#include "GameApp.h"
#include "GameConfig.h"
#include "GameTool.h"
#include "PlatformFunc.h"
#include "engine/platform/AndroidRunner.h"
#include "engine/platform/JniHelper.h"

// The VM loads the library on the activity's thread, whose class loader sees the game's classes.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  // The library's first code: every log line and file after it carries the game's name.
  engine::setApplicationName(GameConfig::applicationName());
  engine::JniHelper::setJavaVM(vm);
  JNIEnv* env = engine::JniHelper::getEnv();
  if (jclass bridge = env ? env->FindClass("com/threeboards/game/JniAndroidFunc") : nullptr) {
    engine::JniHelper::setClassLoaderFrom(env, bridge);
    env->DeleteLocalRef(bridge);
  }
  return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT int SDL_main(int argc, char* argv[]) {
  engine::AndroidOptions options;
  if (argc > 1) options.writableDir = argv[1];
  // The system ending the activity leaves the way the game leaves, at once: no frame may follow.
  options.onCloseRequested = [] { GameTool::gameEnd(); };
  int code = 0;
  {
    GameApp app;
    code = engine::runAndroid(app, options);
  }
  // The engine has ended: the activity finishes too instead of staying on a frozen surface.
  PlatformFunc::gameEnded();
  return code;
}
