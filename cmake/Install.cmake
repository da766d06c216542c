# SPDX-License-Identifier: GPL-3.0-or-later
# The game as an installed Linux program, and its Debian package:
#   PREFIX/bin/            the game and its tools
#   PREFIX/lib/            the project's shared libraries, found through an RPATH of $ORIGIN/../lib
#   PREFIX/share/banneret/content/   the content, where the game looks first (app/ContentSearch.h)
# `cmake --install build/release --prefix PREFIX` installs it; `cpack -G DEB` in the build folder
# packs the same files for /usr.

# The name and version the game reports with --version.
configure_file(${PROJECT_SOURCE_DIR}/app/Version.h.in ${PROJECT_BINARY_DIR}/generated/Version.h @ONLY)
target_include_directories(banneret_app PUBLIC ${PROJECT_BINARY_DIR}/generated)

# The programs a player or a content author runs.
set(BANNERET_INSTALLED_PROGRAMS banneret content_check)

# Every shared library target of the project, in this folder and below, so that a new library
# is installed without a change here.
function(banneret_shared_libraries folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  set(libraries)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      list(APPEND libraries ${target})
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    banneret_shared_libraries(${subfolder} below)
    list(APPEND libraries ${below})
  endforeach()
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()
banneret_shared_libraries(${PROJECT_SOURCE_DIR} BANNERET_INSTALLED_LIBRARIES)

# The installed files find their libraries beside the prefix they are in, never in the build folder.
set_target_properties(${BANNERET_INSTALLED_PROGRAMS} ${BANNERET_INSTALLED_LIBRARIES} PROPERTIES
  INSTALL_RPATH "$ORIGIN/../lib")
install(TARGETS ${BANNERET_INSTALLED_PROGRAMS} RUNTIME DESTINATION bin)
if(BANNERET_INSTALLED_LIBRARIES)  # none in a static build
  install(TARGETS ${BANNERET_INSTALLED_LIBRARIES} LIBRARY DESTINATION lib)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION share/banneret/content)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME banneret)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Single-player turn-based fantasy strategy game")
set(CPACK_PACKAGE_CONTACT "Banneret developers <banneret@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# What a desktop shows of the game: its menu entry, its icons and its software-centre page.
set(BANNERET_HOMEPAGE "https://banneret.example" CACHE STRING "The game's home page, named in its metainfo")
set(BANNERET_SCREENSHOTS_URL "${BANNERET_HOMEPAGE}/screenshots" CACHE STRING
  "Where the pictures of docs/screenshots are published, for the metainfo")
configure_file(${PROJECT_SOURCE_DIR}/packaging/org.banneret.Banneret.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/packaging/org.banneret.Banneret.metainfo.xml @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.banneret.Banneret.desktop DESTINATION share/applications)
install(FILES ${PROJECT_BINARY_DIR}/packaging/org.banneret.Banneret.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/icons/ DESTINATION share/icons)
