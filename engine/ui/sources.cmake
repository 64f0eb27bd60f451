# Sources of the ui module.
target_sources(engine PRIVATE
)
