# Sources of the platform module.
target_sources(engine PRIVATE
)
