# Sources of the game's plain helpers: text and number conversion, digests, dates, XML reading, its build settings.
target_sources(${game_target} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CommonFunc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CryptoCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringSegMentFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XmlFileReader.cpp
)
