# Makes the packages: a .tar.gz of everything, from which a game builds with CMake, and the two Debian
# packages, zumvo (runtime) and zumvo-dev (development). Each .deb holds its own part and depends on
# what its part needs; both unpacked into one scratch root build a game with pkg-config and with CMake,
# and the game runs.
include(${CMAKE_CURRENT_LIST_DIR}/InstallTestSupport.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/packages)
file(GLOB archives ${WORK_DIR}/packages/*.tar.gz)
file(GLOB runtime_deb ${WORK_DIR}/packages/zumvo_*.deb)
file(GLOB development_deb ${WORK_DIR}/packages/zumvo-dev_*.deb)
file(GLOB debs ${WORK_DIR}/packages/*.deb)
list(LENGTH archives archive_count)
list(LENGTH debs deb_count)
if(NOT archive_count EQUAL 1 OR NOT deb_count EQUAL 2 OR NOT runtime_deb OR NOT development_deb)
  message(FATAL_ERROR "expected one .tar.gz, zumvo_*.deb and zumvo-dev_*.deb, got: ${archives} ${debs}")
endif()

file(MAKE_DIRECTORY ${WORK_DIR}/archive)
run(${CMAKE_COMMAND} -E chdir ${WORK_DIR}/archive ${CMAKE_COMMAND} -E tar xzf ${archives})
file(GLOB archive_prefix ${WORK_DIR}/archive/*)
build_with_cmake(${archive_prefix} ${WORK_DIR}/archive-game)

# deb_field(<variable> <package> <field>): a control field of the package, as `dpkg -I` shows it.
function(deb_field variable package field)
  execute_process(COMMAND dpkg-deb --field ${package} ${field} OUTPUT_VARIABLE value RESULT_VARIABLE result
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot read ${field} of ${package}")
  endif()
  string(REGEX REPLACE "\n " " " value "${value}")
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# expect_parts(<package> HAS <file>... LACKS <file>...)
function(expect_parts package)
  cmake_parse_arguments(PARSE_ARGV 1 PARTS "" "" "HAS;LACKS")
  execute_process(COMMAND dpkg-deb --contents ${package} OUTPUT_VARIABLE contents RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot read ${package}")
  endif()
  foreach(part IN LISTS PARTS_HAS)
    if(NOT contents MATCHES " \\./usr/${part}\n")
      message(FATAL_ERROR "${package} lacks /usr/${part}:\n${contents}")
    endif()
  endforeach()
  foreach(part IN LISTS PARTS_LACKS)
    if(contents MATCHES " \\./usr/${part}")
      message(FATAL_ERROR "${package} holds /usr/${part}, which belongs to the other package:\n${contents}")
    endif()
  endforeach()
endfunction()

expect_parts(${runtime_deb}
  HAS bin/zumvo-compare bin/zumvo-new-game bin/zumvo-run bin/zumvo_embed_resources share/zumvo/new-game-template/main.cpp.in
  LACKS include lib/libzumvo_engine.a lib/cmake lib/pkgconfig)
expect_parts(${development_deb}
  HAS lib/libzumvo_engine.a include/zumvo/GameEngine.h include/zumvo/engine/core/GameEngine.h
      lib/cmake/Zumvo/ZumvoConfig.cmake lib/pkgconfig/zumvo.pc
  LACKS bin share)

# What each package depends on: the runtime one on the libraries, the sound plugins, a soundfont and a
# font; the development one on the runtime one of the same version and on the libraries' -dev packages.
deb_field(version ${runtime_deb} Version)
deb_field(runtime_depends ${runtime_deb} Depends)
deb_field(development_depends ${development_deb} Depends)
message(STATUS "zumvo ${version} depends on: ${runtime_depends}")
message(STATUS "zumvo-dev depends on: ${development_depends}")
foreach(needed libsdl2-2.0-0 libsdl2-image-2.0-0 libpangocairo-1.0-0 libgstreamer1.0-0 libpolyclipping22
               gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad timgm6mb-soundfont
               fonts-dejavu-core)
  if(NOT runtime_depends MATCHES "(^|, | \\| )${needed}(,|$| )")
    message(FATAL_ERROR "zumvo does not depend on ${needed}: ${runtime_depends}")
  endif()
endforeach()
if(runtime_depends MATCHES "-dev")
  message(FATAL_ERROR "the runtime package depends on development packages: ${runtime_depends}")
endif()
string(REPLACE "+" "\\+" version_pattern "${version}")
foreach(needed "zumvo \\(= ${version_pattern}\\)" libsdl2-dev libsdl2-image-dev libcairo2-dev libpango1.0-dev
               libgstreamer1.0-dev libpolyclipping-dev)
  if(NOT development_depends MATCHES "(^|, )${needed}(,|$)")
    message(FATAL_ERROR "zumvo-dev does not depend on ${needed}: ${development_depends}")
  endif()
endforeach()

# Both unpacked into one root, as installing them would: a game builds from it both ways and runs.
run(dpkg-deb --extract ${runtime_deb} ${WORK_DIR}/root)
run(dpkg-deb --extract ${development_deb} ${WORK_DIR}/root)
build_with_pkg_config(${WORK_DIR}/root/usr ${WORK_DIR}/deb-game)
build_with_cmake(${WORK_DIR}/root/usr ${WORK_DIR}/deb-cmake-game)
