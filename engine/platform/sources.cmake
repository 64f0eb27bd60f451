# Sources of the platform module. THREEBOARDS_PLATFORM picks the platform at build time:
# "desktop" (default: window or headless runner, in-process JVM), "android" (the activity's
# window on SDL's main thread) or "web" (a canvas in a page, driven by the browser's frames;
# web/). The phone's view and runner are plain SDL, so the desktop build compiles them too and
# its tests drive them here; only the phone build makes them the game's view.
if(NOT THREEBOARDS_PLATFORM)
  set(THREEBOARDS_PLATFORM desktop)
endif()
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FrameStats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Locales.cpp
)
if(THREEBOARDS_PLATFORM STREQUAL "web")
  include(${CMAKE_CURRENT_LIST_DIR}/web/sources.cmake)
  return()
endif()
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AndroidRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AndroidView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JniHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebOpener.cpp
)
if(THREEBOARDS_PLATFORM STREQUAL "android")
  target_sources(engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PlatformViewAndroid.cpp)
else()
  target_sources(engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DesktopOptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DesktopRunner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DesktopView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DirectRendering.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EventWait.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GraphicsDriverPin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowRenderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FullscreenGrant.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlatformViewDesktop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DesktopJvm.cpp
  )
  # On X11 the full screen switch asks whether a window manager will grant it (FullscreenGrant), and
  # the loop waits on the display connection (EventWait), and the renderer's choice asks whether the
  # server renders directly at all (DirectRendering).
  find_package(X11)
  if(X11_FOUND)
    target_link_libraries(engine PRIVATE X11::X11)
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/FullscreenGrant.cpp
      ${CMAKE_CURRENT_LIST_DIR}/EventWait.cpp ${CMAKE_CURRENT_LIST_DIR}/DirectRendering.cpp PROPERTIES COMPILE_DEFINITIONS THREEBOARDS_X11)
  endif()
  # The in-process JVM of the desktop program.
  target_include_directories(engine PUBLIC ${JNI_INCLUDE_DIRS})
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DesktopJvm.cpp PROPERTIES
    COMPILE_DEFINITIONS "THREEBOARDS_BUILD_LIBJVM=\"${JAVA_JVM_LIBRARY}\"")
endif()
