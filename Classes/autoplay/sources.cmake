# Sources of the self-playing mode.
target_sources(${game_target} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AutoAim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AutoPlayer.cpp
)
