# SPDX-License-Identifier: GPL-3.0-or-later
# The game as an installed Linux program, and its Debian package. The layout follows the prefix
# it is installed into, chosen when it is installed:
#                        the Debian package (/usr)          any other prefix (~/games/banneret, /usr/local)
#   the programs         /usr/games/                        PREFIX/bin/
#   the content          /usr/share/games/banneret/content  PREFIX/share/banneret/content
#   private libraries    /usr/lib/banneret/                 PREFIX/lib/banneret/
# The programs find the libraries through an RPATH of $ORIGIN/../lib/banneret, so no library is
# ever put where the system's loader looks. Desktop entry, metainfo, icons and manual pages go to
# the usual places of share/. `cmake --install build/release --prefix PREFIX` installs it;
# `cpack -G DEB` in the build folder packs it for /usr.

# The name and version the game reports with --version.
configure_file(${PROJECT_SOURCE_DIR}/app/Version.h.in ${PROJECT_BINARY_DIR}/generated/Version.h @ONLY)
target_include_directories(banneret_app PUBLIC ${PROJECT_BINARY_DIR}/generated)

# The programs a player or a content author runs. The content check is installed under the
# game's name; the build folder keeps a content_check link for the scripts that call it so.
set(BANNERET_INSTALLED_PROGRAMS banneret content_check)
set_target_properties(content_check PROPERTIES OUTPUT_NAME banneret-content-check)
add_custom_command(TARGET content_check POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E create_symlink banneret-content-check content_check
  WORKING_DIRECTORY $<TARGET_FILE_DIR:content_check> VERBATIM)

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

# The folders of the layout above, set when the install runs (the escaped names below are read
# then, so that one build installs both ways).
install(CODE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(BANNERET_PROGRAM_DIR games)
    set(BANNERET_CONTENT_DIR share/games/banneret/content)
  else()
    set(BANNERET_PROGRAM_DIR bin)
    set(BANNERET_CONTENT_DIR share/banneret/content)
  endif()
]])
set_target_properties(${BANNERET_INSTALLED_PROGRAMS} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib/banneret")
install(TARGETS ${BANNERET_INSTALLED_PROGRAMS} RUNTIME DESTINATION "\${BANNERET_PROGRAM_DIR}")
if(BANNERET_INSTALLED_LIBRARIES)  # none in a static build
  set_target_properties(${BANNERET_INSTALLED_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${BANNERET_INSTALLED_LIBRARIES} LIBRARY DESTINATION lib/banneret NAMELINK_SKIP)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION "\${BANNERET_CONTENT_DIR}")

# The manual pages, compressed as Debian ships them.
find_program(GZIP gzip REQUIRED)
foreach(page banneret.6 banneret-content-check.6)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${page} ${PROJECT_BINARY_DIR}/packaging/${page} @ONLY)
  execute_process(COMMAND ${GZIP} -9nf ${PROJECT_BINARY_DIR}/packaging/${page})
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${page}.gz DESTINATION share/man/man6)
endforeach()

# The licence and the history, where Debian keeps them for every package.
string(TIMESTAMP BANNERET_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(BANNERET_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>" CACHE STRING
  "The package's maintainer, \"Name <address>\" (default: DEBFULLNAME and DEBEMAIL)")
if(BANNERET_MAINTAINER STREQUAL " <>")
  set(BANNERET_MAINTAINER "Banneret developers <banneret@banneret.example>" CACHE STRING "" FORCE)
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
execute_process(COMMAND ${GZIP} -9nf ${PROJECT_BINARY_DIR}/packaging/changelog)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DESTINATION share/doc/banneret)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME banneret)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Single-player turn-based fantasy strategy game")
set(CPACK_PACKAGE_CONTACT "${BANNERET_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BANNERET_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BANNERET_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION "On a 3D adventure map you and the computer players own heroes, castles
and gold mines. Day by day you send your heroes along drawn paths, capture
castles and mines, and lead squads of up to six units in two lines of three
into tactical battles. Units gain experience and follow career trees, heroes
learn skills and carry items, and two missions tell their story.
.
Every control works with the mouse, the keyboard and by touch; the game
speaks English and Russian.")
# Beside the libraries dpkg-shlibdeps finds: the DejaVu font the screens are drawn in, and an
# OpenGL driver for the window.
# SDL_mixer is loaded when the sound output opens, so the library scan does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri | libgl1-amber-dri, libsdl2-mixer-2.0-0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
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
