# Install rules: the engine library, its public headers, a CMake package and a pkg-config file, so that
# a game of one's own builds against an installed engine, and the tools a game's developer runs; and
# CPack archives of the same. Two components, split as a distribution splits them: `runtime` (the
# tools, the template, the shared engine library when there is one) and `development` (headers, the
# static library, the CMake and pkg-config files). The .deb packages are zumvo and zumvo-dev.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set_target_properties(zumvo_engine PROPERTIES EXPORT_NAME engine)
set_target_properties(zumvo_embed_resources PROPERTIES EXPORT_NAME embed_resources)
set_target_properties(zumvo_compare PROPERTIES EXPORT_NAME compare)
set_target_properties(zumvo_run PROPERTIES EXPORT_NAME run)
install(TARGETS zumvo_engine zumvo_embed_resources zumvo_compare zumvo_run EXPORT ZumvoTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
# The template maker finds its template in ../share/zumvo from its own folder.
install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/new-game DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME zumvo-new-game
        COMPONENT runtime)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/tools/new-game-template DESTINATION ${CMAKE_INSTALL_DATADIR}/zumvo
        COMPONENT runtime)

foreach(header IN LISTS ZUMVO_PUBLIC_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zumvo/${folder}
          COMPONENT development)
endforeach()
# One header for the whole API, at the top of the include folder: #include "GameEngine.h".
install(FILES ${PROJECT_SOURCE_DIR}/${ZUMVO_UMBRELLA_HEADER} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zumvo
        COMPONENT development)

install(EXPORT ZumvoTargets NAMESPACE zumvo:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zumvo
        COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ZumvoConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/ZumvoConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zumvo)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ZumvoConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ZumvoConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/ZumvoConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/ZumvoResources.cmake ${CMAKE_CURRENT_LIST_DIR}/ZumvoGame.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zumvo COMPONENT development)

# pkg-config: the prefix is found from the file's own place, so the installed tree can be moved.
# A static engine lists its libraries' link flags in Libs, so plain `--libs` links; a shared one
# carries them itself.
file(RELATIVE_PATH ZUMVO_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" ZUMVO_PC_TO_PREFIX "${ZUMVO_PC_TO_PREFIX}")
set(ZUMVO_PC_LIBS "")
get_target_property(ZUMVO_ENGINE_TYPE zumvo_engine TYPE)
if(ZUMVO_ENGINE_TYPE STREQUAL "STATIC_LIBRARY")
  set(dependency_flags ${SDL2_LDFLAGS} ${SDL2_IMAGE_LDFLAGS} ${PANGOCAIRO_LDFLAGS} ${GSTREAMER_LDFLAGS}
                       ${CLIPPER_LDFLAGS} ${ZLIB_LDFLAGS})
  list(REMOVE_DUPLICATES dependency_flags)
  list(JOIN dependency_flags " " ZUMVO_PC_LIBS)
  string(APPEND ZUMVO_PC_LIBS " -lstdc++")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/zumvo.pc.in ${CMAKE_CURRENT_BINARY_DIR}/zumvo.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zumvo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)

# CPack: `cpack` in the build folder makes the packages of what `cmake --install` installs: a .tar.gz
# of both components together and one .deb per component.
set(CPACK_PACKAGE_NAME zumvo)
set(CPACK_PACKAGE_VENDOR "Zumvo")
set(CPACK_PACKAGE_CONTACT "Zumvo developers <zumvo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/ZumvoCPackOptions.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "Zumvo game engine: tools and runtime files
zumvo-compare (a captured frame against its reference), zumvo-new-game (a new game from the
template), zumvo-run (a game library run and reloaded when rebuilt), the resource embedder and, in a
shared build, the engine library; with the sound plugins, the General MIDI soundfont and the font a
game needs to sound and look as made.")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "Zumvo game engine: development files
The headers, the static engine library, the CMake package (find_package(Zumvo)) and the pkg-config
file (zumvo.pc) to build a game on the engine.")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME zumvo)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME zumvo-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The libraries the engine's code loads, then what a game needs at run time: GStreamer's plugins for
# the sound formats (bad: MIDI through fluidsynth), a General MIDI soundfont and the default font.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS
    "libc6, libstdc++6, libsdl2-2.0-0, libsdl2-image-2.0-0, libcairo2, libpango-1.0-0, libpangocairo-1.0-0, \
libpangoft2-1.0-0, libfontconfig1, libglib2.0-0, libgstreamer1.0-0, libpolyclipping22, \
gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, \
timgm6mb-soundfont | sf2-soundfont-gm, fonts-dejavu-core")
# The package dependency on zumvo (same version) comes from the component's dependency.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "libsdl2-dev, libsdl2-image-dev, libcairo2-dev, libpango1.0-dev, libgstreamer1.0-dev, libpolyclipping-dev, \
pkg-config")
include(CPack)
