# Sources of the player's save and the data tables: save keys and bounds, shop, tasks, texts, languages.
target_sources(${game_target} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AchievementData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Languages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Plurals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveBounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveTextCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShopData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskWording.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TipsDict.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Translations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WritableDirLock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XMLTextData.cpp
)
