# Sources of the application shell.
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameConfig.cpp
)
