# Sources of the armature module.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Armature.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArmatureAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArmatureData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArmatureDataManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonValue.cpp
)
