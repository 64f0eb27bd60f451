# Sources of the game's screens classes.
target_sources(game PRIVATE
)
