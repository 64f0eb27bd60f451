# Sources of the game's screens.
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BSKAboutLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfirmCard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Notices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoundedCard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Toast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToastText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKCoverLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKGameOverLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKGameReviveLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKHelpLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKPauseLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKPresentLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKShareLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKShopLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKTaskLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenOpeners.cpp
)
