# A header-only library of the build machine for a cross build: its folder
# alone on the include path, never the machine's whole /usr/include, whose
# C headers are not the target's.
function(velmora_header_only target folder)
  set(root ${CMAKE_BINARY_DIR}/header-only)
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK /usr/include/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${root})
  endif()
endfunction()
