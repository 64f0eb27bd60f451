# Sources of the game's gameplay classes.
target_sources(game PRIVATE
)
