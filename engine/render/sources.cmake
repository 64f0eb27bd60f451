# Sources of the render module.
target_sources(engine PRIVATE
)
