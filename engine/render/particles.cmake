# Sources of the particle systems.
target_sources(engine PRIVATE
)
