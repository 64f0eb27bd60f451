# Sources of the particle systems.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ParticleSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleSystemConfig.cpp
)
