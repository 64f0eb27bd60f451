# Sources of the game's data classes.
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AchievementData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommonFunc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CryptoCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameEventSink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameTool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameToolShutdown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Languages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Plurals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveBounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveTextCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShopData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringSegMentFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskWording.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Translations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WritableDirLock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TipsDict.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XMLTextData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XmlFileReader.cpp
)
