# Sources of the game's gameplay classes.
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BandClip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKArt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKBasket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKGameScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKGameSceneContact.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKGameSceneFlow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKGameSceneItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKGameSceneNotes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKGameScenePhysics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKGameSceneScreens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKGameSceneSpectators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKGameSceneTasks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKGameSceneThrow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKGameSceneTutorial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKGameSceneView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKPhysicsOverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BSKUnit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerImplement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsCensus.cpp
)
