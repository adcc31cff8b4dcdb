# Installs the engine, moves the installed tree elsewhere, and builds from the moved tree with nothing
# but pkg-config's flags: each public header on its own, then a game through the one-include header.
include(${CMAKE_CURRENT_LIST_DIR}/InstallTestSupport.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/installed)
file(RENAME ${WORK_DIR}/installed ${WORK_DIR}/moved)
set(prefix ${WORK_DIR}/moved)

# The prefix follows the file, wherever the tree now is.
pkg_config(include_folder ${prefix} --variable=includedir)
file(REAL_PATH "${include_folder}" include_folder)
file(REAL_PATH "${prefix}/include/zumvo" expected_folder)
if(NOT include_folder STREQUAL expected_folder)
  message(FATAL_ERROR "pkg-config's includedir is ${include_folder}, the headers are in ${expected_folder}")
endif()

# Every installed header compiles alone with the pkg-config flags only (no library's include folder),
# so none of them reaches a header of SDL, Cairo, Pango, GStreamer or Clipper.
pkg_config(cflags ${prefix} --cflags)
separate_arguments(extra UNIX_COMMAND "${FLAGS}")
file(GLOB_RECURSE headers RELATIVE ${include_folder} ${include_folder}/*.h)
list(LENGTH headers count)
if(count LESS 20)
  message(FATAL_ERROR "only ${count} headers installed: ${headers}")
endif()
file(MAKE_DIRECTORY ${WORK_DIR}/headers)
foreach(header IN LISTS headers)
  set(source ${WORK_DIR}/headers/include_one.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  run(${CXX} ${extra} ${cflags} -Wall -Wextra -Werror -fsyntax-only ${source})
endforeach()

# The one-include header brings in every header of the game-facing folders.
file(READ ${include_folder}/GameEngine.h umbrella)
foreach(header IN LISTS headers)
  if(header MATCHES "^engine/(core|types|drawing|geometry|events|media)/" AND
     NOT umbrella MATCHES "#include \"${header}\"")
    message(FATAL_ERROR "GameEngine.h does not include ${header}")
  endif()
endforeach()

build_with_pkg_config(${prefix} ${WORK_DIR}/game)
