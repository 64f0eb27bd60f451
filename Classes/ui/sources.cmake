# Sources of the pieces every screen is built from: the popup base, the screen kit, toasts and cards.
target_sources(${game_target} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConfirmCard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerImplement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoundedCard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Toast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToastText.cpp
)
