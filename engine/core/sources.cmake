# Sources of the core module: no SDL here, so it runs headless.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileUtils.cpp
)
