# Sources of the audio module.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AudioEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeakLimiter.cpp
)
