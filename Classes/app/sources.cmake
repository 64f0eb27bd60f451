# Sources of the application shell.
target_sources(${game_target} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameApp.cpp
)
