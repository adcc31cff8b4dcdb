# Makes a game project with tools/new-game and builds it against the installed engine; the game starts
# and keeps running (headless) until it is stopped.
include(${CMAKE_CURRENT_LIST_DIR}/InstallTestSupport.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)

# Wrong arguments are refused before anything is made.
foreach(arguments "only-one" "${WORK_DIR}/bad;9Lives" "${WORK_DIR}/bad;My-Game")
  execute_process(COMMAND ${NEW_GAME} ${arguments} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(result EQUAL 0 OR EXISTS ${WORK_DIR}/bad)
    message(FATAL_ERROR "tools/new-game accepted: ${arguments}")
  endif()
endforeach()

run(${NEW_GAME} ${WORK_DIR}/SpaceRace SpaceRace)
execute_process(COMMAND ${NEW_GAME} ${WORK_DIR}/SpaceRace Other RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "tools/new-game wrote into a folder that is not empty")
endif()
run(${CMAKE_COMMAND} -S ${WORK_DIR}/SpaceRace -B ${WORK_DIR}/build -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix
    -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${FLAGS} -Wall -Wextra -Werror" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy ZUMVO_MESSAGES=stderr ${WORK_DIR}/build/SpaceRace
  TIMEOUT 3 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result MATCHES "timeout")
  message(FATAL_ERROR "the new game ended (${result}) instead of running:\n${out}")
endif()
