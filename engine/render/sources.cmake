# Sources of the render module (particles keep their own list beside it).
target_sources(engine PRIVATE
)
include(${CMAKE_CURRENT_LIST_DIR}/particles.cmake)
