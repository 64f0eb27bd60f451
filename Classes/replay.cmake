# Sources of the replays: recording every game and playing one back.
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/replay/ReplayControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/ReplayFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/ReplayPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/ReplayRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/ReplayStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/Replays.cpp
)
