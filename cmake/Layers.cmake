# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of the code are build targets, and each sees only itself and the layers below it:
# every layer gets an include root of its own in the build folder, made of links to its source
# folders. `#include "screens/..."` in a unit file then names a header that does not exist for the
# rules target, and the build stops there. The source tree keeps one folder per subsystem.

# banneret_require_source_folder(dir): stops the configure when src/<dir> is not a folder.
function(banneret_require_source_folder folder)
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder})
    message(FATAL_ERROR "src/${folder} is named as a layer folder but does not exist")
  endif()
endfunction()

# banneret_layer_root(NAME
#     FOLDERS dir ...  folders under src/ linked whole ("units", or "battle/presentation", which
#                      lands under its parent's name beside the layer below's "battle")
#     HEADERS dir ...  folders under src/ whose own headers are linked one by one, so that their
#                      subfolders stay out of this layer ("battle" without battle/presentation))
# Sets BANNERET_LAYER_<NAME> to the include root. Every folder named must exist (a name left from
# a folder that went is a configure error); a header added later is linked by the next configure,
# which the source globs trigger.
function(banneret_layer_root name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "FOLDERS;HEADERS")
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${root})  # removes the links, never what they point to
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ARG_FOLDERS} ${ARG_HEADERS})
    banneret_require_source_folder(${folder})
  endforeach()
  foreach(folder ${ARG_FOLDERS})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  foreach(folder ${ARG_HEADERS})
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
    foreach(header ${headers})
      get_filename_component(header_name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${header_name} SYMBOLIC)
    endforeach()
  endforeach()
  set(BANNERET_LAYER_${name} ${root} PARENT_SCOPE)
endfunction()

# banneret_layer_sources(VAR dir ...): the .cpp files of those folders under src/; a folder named
# with a trailing "/*" contributes only its own files, not its subfolders'.
function(banneret_layer_sources var)
  set(sources)
  foreach(folder ${ARGN})
    string(REGEX REPLACE "/\\*$" "" named ${folder})
    banneret_require_source_folder(${named})
    if(folder MATCHES "^(.*)/\\*$")
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${CMAKE_MATCH_1}/*.cpp)
    else()
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    endif()
    list(APPEND sources ${found})
  endforeach()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# banneret_layer_probe(NAME LAYER TARGET INCLUDE HEADER EXPECT found|missing)
# A CTest check that the layers hold: a one-line file that includes HEADER, compiled as a source
# file of TARGET is. EXPECT missing passes only when the compiler cannot find the header (an
# upward include fails to build); EXPECT found passes only when the file builds, which shows the
# probe itself compiles and a missing header is the only reason a "missing" probe fails.
function(banneret_layer_probe name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "TARGET;HEADER;EXPECT" "")
  set(probe layer_probe_${name})
  add_library(${probe} OBJECT EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/layers/LayerProbe.cpp)
  target_link_libraries(${probe} PRIVATE ${ARG_TARGET})
  target_compile_definitions(${probe} PRIVATE LAYER_PROBE_HEADER="${ARG_HEADER}")
  add_test(NAME LayerCheck.${name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${probe})
  # Probes share one build folder: one at a time.
  set_tests_properties(LayerCheck.${name} PROPERTIES RESOURCE_LOCK layer_probes)
  if(ARG_EXPECT STREQUAL "missing")
    string(REGEX REPLACE "([.+])" "\\\\\\1" header_pattern "${ARG_HEADER}")
    set_tests_properties(LayerCheck.${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${header_pattern}'? ?(: No such file or directory|file not found)")
  endif()
endfunction()
