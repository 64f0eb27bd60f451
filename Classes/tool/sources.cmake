# Sources of the toolbox at the bottom of the game: design size, units, random numbers, sounds, events, shutdown.
target_sources(${game_target} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameEventSink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameTool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameToolShutdown.cpp
)
