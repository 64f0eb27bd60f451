# Sources of the game scene: the scene and its pieces (play/), the screens (screens/) and the
# replays (replay/). One library: the scene opens its screens, the screens drive the scene, and the
# replays record and drive it, so each calls the others.
target_sources(${game_target} PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKArt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKBasket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKGameScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKGameSceneContact.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKGameSceneFlow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKGameSceneItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKGameSceneNotes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKGameScenePhysics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKGameSceneScreens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKGameSceneSpectators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKGameSceneTasks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKGameSceneThrow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKGameSceneTutorial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKGameSceneView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKPhysicsOverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BSKUnit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/BandClip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/PhysicsCensus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/WordSheets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens/BSKAboutLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens/BSKCoverLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens/BSKGameOverLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens/BSKGameReviveLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens/BSKHelpLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens/BSKPauseLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens/BSKPresentLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens/BSKShareLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens/BSKShopLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens/BSKTaskLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens/ScreenOpeners.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/ReplayControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/ReplayFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/ReplayPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/ReplayRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/ReplayStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay/Replays.cpp
)
