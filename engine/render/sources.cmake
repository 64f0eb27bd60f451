# Sources of the render module (particles keep their own list beside it).
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AffineBlend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BMFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClippingNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpuCanvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureLimits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Plist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteFrameCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Texture2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureCache.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/particles.cmake)
