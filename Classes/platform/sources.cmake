# Sources of the game's platform services: the bridge to the phone's Java side, the desktop's own
# services without Java, and the page bridge of the web build (web/).
target_sources(${game_target} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DesktopPlatformUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameEnding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Notices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformCommon.cpp
)
if(THREEBOARDS_PLATFORM STREQUAL "web")
  target_sources(${game_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/web/PlatformFunc.cpp)
else()
  target_sources(${game_target} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/PlatformFunc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JniEntryPoints.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JavaPaths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NativePlatform.cpp
  )
endif()
if(NOT THREEBOARDS_PLATFORM OR THREEBOARDS_PLATFORM STREQUAL "desktop")
  # The desktop program starts the Java side itself, in its own JVM, from the jar built here.
  target_sources(${game_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/JavaBridge.cpp)
  include(${CMAKE_CURRENT_LIST_DIR}/../../android/desktop-jar.cmake)
endif()
