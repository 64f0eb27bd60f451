# Sources of the net module.
target_sources(engine PRIVATE
)
