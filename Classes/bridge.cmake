# Sources of the game's bridge classes.
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlatformFunc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopPlatformUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JniEntryPoints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JavaBridge.cpp
)
# The Java classes the desktop program loads into its JVM.
include(${CMAKE_SOURCE_DIR}/android/desktop-jar.cmake)
