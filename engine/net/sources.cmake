# Sources of the net module.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HttpClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpWorker.cpp
)
