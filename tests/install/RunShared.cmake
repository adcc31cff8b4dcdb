# Builds the engine as a shared library, installs it, and builds the consumer against it with CMake and
# with pkg-config, checking that both link the shared library.
include(${CMAKE_CURRENT_LIST_DIR}/InstallTestSupport.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} -S ${ENGINE_SOURCE_DIR} -B ${WORK_DIR}/engine -DBUILD_SHARED_LIBS=ON
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX} "-DZUMVO_SANITIZE=${SANITIZE}"
    "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}" -DZUMVO_BUILD_TESTS=OFF -DZUMVO_BUILD_EXAMPLES=OFF
    -DZUMVO_BUILD_BENCH=OFF)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/engine --target zumvo_engine zumvo_embed_resources zumvo_compare zumvo_run --parallel 2)
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/engine --prefix ${prefix})
if(NOT EXISTS ${prefix}/lib/libzumvo_engine.so OR EXISTS ${prefix}/lib/libzumvo_engine.a)
  message(FATAL_ERROR "the shared build did not install lib/libzumvo_engine.so alone")
endif()

function(expect_shared_link program)
  execute_process(COMMAND readelf -d ${program} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT dynamic MATCHES "NEEDED[^\n]*libzumvo_engine\\.so")
    message(FATAL_ERROR "${program} does not load libzumvo_engine.so:\n${dynamic}")
  endif()
endfunction()

build_with_cmake(${prefix} ${WORK_DIR}/cmake-game)
expect_shared_link(${WORK_DIR}/cmake-game/consumer)
build_with_pkg_config(${prefix} ${WORK_DIR}/pkg-config-game)
expect_shared_link(${WORK_DIR}/pkg-config-game/consumer)
