# The game's folders from the bottom up: each may use the ones before it, never one after it. The
# desktop build makes each a library of its own (Classes/CMakeLists.txt), so an include in the
# wrong direction fails to compile; the phone and web builds put them all in one library.
set(THREEBOARDS_GAME_LAYERS base save tool telemetry ui platform scene autoplay app)
set(THREEBOARDS_CLASSES_DIR ${CMAKE_CURRENT_LIST_DIR})

# The folders of `layer` whose headers its users include.
function(threeboards_layer_include_dirs layer out)
  set(root ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  if(layer STREQUAL "scene")
    set(${out} ${root}/scene/play ${root}/scene/screens ${root}/scene/replay PARENT_SCOPE)
  else()
    set(${out} ${root}/${layer} PARENT_SCOPE)
  endif()
endfunction()

# The phone and web builds: every folder's sources and headers in the one library `target`. A macro,
# so each folder's sources.cmake runs in the caller's scope as the desktop build's do.
macro(threeboards_add_all_layers target)
  set(game_target ${target})
  foreach(layer IN LISTS THREEBOARDS_GAME_LAYERS)
    threeboards_layer_include_dirs(${layer} dirs)
    target_include_directories(${target} PUBLIC ${dirs})
    include(${THREEBOARDS_CLASSES_DIR}/${layer}/sources.cmake)
  endforeach()
endmacro()
