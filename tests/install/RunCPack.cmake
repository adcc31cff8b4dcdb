# Makes the .tar.gz and .deb packages, builds a game from the unpacked archive with CMake, and one from
# the unpacked Debian package with pkg-config; the package holds every part of the engine.
include(${CMAKE_CURRENT_LIST_DIR}/InstallTestSupport.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/packages)
file(GLOB archives ${WORK_DIR}/packages/*.tar.gz)
file(GLOB debs ${WORK_DIR}/packages/*.deb)
list(LENGTH archives archive_count)
list(LENGTH debs deb_count)
if(NOT archive_count EQUAL 1 OR NOT deb_count EQUAL 1)
  message(FATAL_ERROR "expected one .tar.gz and one .deb, got: ${archives} ${debs}")
endif()

file(MAKE_DIRECTORY ${WORK_DIR}/archive)
run(${CMAKE_COMMAND} -E chdir ${WORK_DIR}/archive ${CMAKE_COMMAND} -E tar xzf ${archives})
file(GLOB archive_prefix ${WORK_DIR}/archive/*)
build_with_cmake(${archive_prefix} ${WORK_DIR}/archive-game)

execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE contents RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb cannot read ${debs}")
endif()
foreach(part ./usr/lib/libzumvo_engine.a ./usr/include/zumvo/GameEngine.h
             ./usr/include/zumvo/engine/core/GameEngine.h ./usr/lib/cmake/Zumvo/ZumvoConfig.cmake
             ./usr/lib/pkgconfig/zumvo.pc ./usr/bin/zumvo_embed_resources)
  if(NOT contents MATCHES " ${part}\n")
    message(FATAL_ERROR "the Debian package lacks ${part}:\n${contents}")
  endif()
endforeach()
run(dpkg-deb --extract ${debs} ${WORK_DIR}/deb)
build_with_pkg_config(${WORK_DIR}/deb/usr ${WORK_DIR}/deb-game)
