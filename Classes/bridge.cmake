# Sources of the game's bridge classes.
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlatformFunc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopPlatformUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativePlatform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JniEntryPoints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JavaPaths.cpp
)
if(NOT THREEBOARDS_PLATFORM STREQUAL "android")
  # The desktop program starts the Java side itself, in its own JVM, from the jar built here.
  target_sources(game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/JavaBridge.cpp)
  include(${CMAKE_CURRENT_LIST_DIR}/../android/desktop-jar.cmake)
endif()
