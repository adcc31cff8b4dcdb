# Helpers shared by the install tests (run with cmake -P).

# run(<command>...): runs a command and stops the test with its output when it fails.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}")
  endif()
endfunction()

# pkg_config(<variable> <prefix> <argument>...): pkg-config's answer for the zumvo.pc below <prefix>, as a
# list of arguments, with no other search path.
function(pkg_config variable prefix)
  file(GLOB_RECURSE pc_files ${prefix}/*/zumvo.pc)
  list(LENGTH pc_files count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one zumvo.pc below ${prefix}, found: ${pc_files}")
  endif()
  get_filename_component(pc_folder ${pc_files} DIRECTORY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH= PKG_CONFIG_LIBDIR=${pc_folder}:/usr/lib/pkgconfig:/usr/share/pkgconfig
                          pkg-config ${ARGN} zumvo
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE error OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pkg-config ${ARGN} zumvo failed: ${error}")
  endif()
  separate_arguments(out UNIX_COMMAND "${out}")
  set(${variable} ${out} PARENT_SCOPE)
endfunction()

# build_with_pkg_config(<prefix> <work>): builds the consumer with nothing but `pkg-config --cflags
# --libs zumvo` and the installed resource embedder, as a game without CMake would, and runs it.
function(build_with_pkg_config prefix work)
  pkg_config(flags ${prefix} --cflags --libs)
  file(MAKE_DIRECTORY ${work})
  run(${prefix}/bin/zumvo_embed_resources ${work}/resources.cpp 7 TEXT ${CONSUMER_DIR}/greeting.txt)
  separate_arguments(extra UNIX_COMMAND "${FLAGS}")
  run(${CXX} ${extra} -o ${work}/consumer ${CONSUMER_DIR}/umbrella.cpp ${work}/resources.cpp ${flags})
  run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${prefix}/lib SDL_VIDEODRIVER=dummy ${work}/consumer)
endfunction()

# build_with_cmake(<prefix> <work>): builds the consumer with find_package(Zumvo) and runs it.
function(build_with_cmake prefix work)
  run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${work} -DCMAKE_PREFIX_PATH=${prefix}
      -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=${FLAGS}"
      "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
  run(${CMAKE_COMMAND} --build ${work})
  run(${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy ${work}/consumer)
  run(${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy ${work}/umbrella)
  run(${CMAKE_COMMAND} -E env --unset=DISPLAY ZUMVO_HEADLESS=1 ZUMVO_FRAMES=3 ${prefix}/bin/zumvo-run
      ${work}/libreloadable.so)
endfunction()
