# Sources of the game's data classes.
target_sources(game PRIVATE
)
