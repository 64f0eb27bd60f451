# Sources of the platform module.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DesktopOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameStats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformView.cpp
)

# The Java bridge: JNI look-ups and the in-process JVM of the desktop program.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/JniHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopJvm.cpp
)
target_include_directories(engine PUBLIC ${JNI_INCLUDE_DIRS})
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DesktopJvm.cpp PROPERTIES
  COMPILE_DEFINITIONS "THREEBOARDS_BUILD_LIBJVM=\"${JAVA_JVM_LIBRARY}\"")
