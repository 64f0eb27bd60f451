# Sources of the net module: the client, and its transfers through libcurl (none in the web build,
# whose page posts with the browser's fetch).
target_sources(engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/HttpClient.cpp)
if(THREEBOARDS_PLATFORM STREQUAL "web")
  target_sources(engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/web/HttpWorkerNone.cpp)
else()
  target_sources(engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/HttpWorker.cpp)
endif()
