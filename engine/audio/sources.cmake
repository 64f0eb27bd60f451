# Sources of the audio module.
target_sources(engine PRIVATE
)
