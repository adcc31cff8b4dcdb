# Install rules: the engine library, its headers, a CMake package and a pkg-config file, so that a
# game of one's own builds against an installed engine.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set_target_properties(zumvo_engine PROPERTIES EXPORT_NAME engine)
set_target_properties(zumvo_embed_resources PROPERTIES EXPORT_NAME embed_resources)
set_target_properties(zumvo_compare PROPERTIES EXPORT_NAME compare)
install(TARGETS zumvo_engine zumvo_embed_resources zumvo_compare EXPORT ZumvoTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/engine DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zumvo
        FILES_MATCHING PATTERN "*.h")
install(EXPORT ZumvoTargets NAMESPACE zumvo:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zumvo)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ZumvoConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/ZumvoConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zumvo)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ZumvoConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ZumvoConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/ZumvoConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/ZumvoResources.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zumvo)

configure_file(${CMAKE_CURRENT_LIST_DIR}/zumvo.pc.in ${CMAKE_CURRENT_BINARY_DIR}/zumvo.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zumvo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
