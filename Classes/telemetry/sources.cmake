# Sources of the event-log client.
target_sources(${game_target} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StatisticsLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatisticsLogHttpRequestCallback.cpp
)
