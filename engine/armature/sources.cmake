# Sources of the armature module.
target_sources(engine PRIVATE
)
