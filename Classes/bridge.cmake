# Sources of the game's bridge classes.
target_sources(game PRIVATE
)
