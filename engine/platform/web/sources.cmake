# Sources of the web platform: the canvas view, the browser-driven frame loop, and the page's part.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PageEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformViewWeb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebView.cpp
)
