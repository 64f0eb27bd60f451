# Sources of the event-log client.
target_sources(game PRIVATE
)
