# Install rules: the engine library, its public headers, a CMake package and a pkg-config file, so that
# a game of one's own builds against an installed engine; and CPack archives (.deb, .tar.gz) of the same.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set_target_properties(zumvo_engine PROPERTIES EXPORT_NAME engine)
set_target_properties(zumvo_embed_resources PROPERTIES EXPORT_NAME embed_resources)
set_target_properties(zumvo_compare PROPERTIES EXPORT_NAME compare)
set_target_properties(zumvo_run PROPERTIES EXPORT_NAME run)
install(TARGETS zumvo_engine zumvo_embed_resources zumvo_compare zumvo_run EXPORT ZumvoTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(header IN LISTS ZUMVO_PUBLIC_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zumvo/${folder})
endforeach()
# One header for the whole API, at the top of the include folder: #include "GameEngine.h".
install(FILES ${PROJECT_SOURCE_DIR}/${ZUMVO_UMBRELLA_HEADER} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zumvo)

install(EXPORT ZumvoTargets NAMESPACE zumvo:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zumvo)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ZumvoConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/ZumvoConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zumvo)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ZumvoConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ZumvoConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/ZumvoConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/ZumvoResources.cmake ${CMAKE_CURRENT_LIST_DIR}/ZumvoGame.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zumvo)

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
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zumvo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# CPack: `cpack` in the build folder makes both archives of what `cmake --install` installs.
set(CPACK_PACKAGE_NAME zumvo)
set(CPACK_PACKAGE_VENDOR "Zumvo")
set(CPACK_PACKAGE_CONTACT "Zumvo developers <zumvo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_COMPONENTS_ALL Unspecified)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/ZumvoCPackOptions.cmake)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-dev, libsdl2-image-dev, libcairo2-dev, libpango1.0-dev, libgstreamer1.0-dev, libpolyclipping-dev")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
