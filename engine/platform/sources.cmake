# Sources of the platform module.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DesktopOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformView.cpp
)
