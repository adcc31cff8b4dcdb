# Builds one fuzzer in a clang build of its own (coverage in the engine too), then runs it for a
# bounded time on a scratch copy of its seed corpus.
# -DSOURCE_DIR -DBUILD_DIR -DCLANGXX -DTARGET=<fuzzer target> -DFUZZER=<its path in BUILD_DIR>
# -DCORPUS=<seed corpus> -DARGUMENTS=<libFuzzer arguments>
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}")
  endif()
endfunction()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_BUILD_TYPE=Release
    -DZUMVO_SANITIZE=fuzzer -DZUMVO_BUILD_EXAMPLES=OFF -DZUMVO_BUILD_BENCH=OFF)
include(ProcessorCount)
ProcessorCount(jobs)
if(jobs EQUAL 0)
  set(jobs 2)
endif()
run(${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET} -j ${jobs})
set(scratch ${BUILD_DIR}/fuzz-corpus-${TARGET})
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
# A failing input lands in the build tree, for a person to replay.
run(${BUILD_DIR}/${FUZZER} ${ARGUMENTS} -artifact_prefix=${BUILD_DIR}/${TARGET}- ${scratch} ${CORPUS})
